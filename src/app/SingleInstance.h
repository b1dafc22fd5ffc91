#pragma once
// One running copy of the program per user and data folder: a lock file that
// the system frees when the process ends, even after a crash.
#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath);
    // False when another running copy holds the lock.
    bool acquire();
    bool held() const { return m_held; }
    ~SingleInstance();
    // Frees the lock this process holds, so that a copy started to replace
    // it (the restart after initialisation) can take it.
    static void releaseHeld();

    static QString defaultPath();  // beside the data folder
    static inline const QString kRunning = QStringLiteral("Tavrin软件已经在运行! ");

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
