#pragma once
// One running copy of the program per user and data folder: a lock file that
// the system frees when the process ends, even after a crash.
#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath);
    enum class Result { Acquired, Running, Failed };
    // Running: another copy holds the lock; Failed: the lock file cannot be
    // made (its folder cannot be created or written).
    Result acquire();
    bool held() const { return m_held; }
    ~SingleInstance();
    // Frees the lock this process holds, so that a copy started to replace
    // it (the restart after initialisation) can take it.
    static void releaseHeld();

    static QString defaultPath();  // beside the data folder
    static inline const QString kRunning = QStringLiteral("Tavrin软件已经在运行! ");
    static inline const QString kFailed = QStringLiteral("Initialize   failed! ");

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
