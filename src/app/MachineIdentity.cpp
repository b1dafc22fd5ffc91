/*
 * Yields a stable hashed identity for the computer, from the system's machine id or else from a
 * random one kept in the settings.
 */
#include "app/MachineIdentity.h"
#include "app/MirlApp.h"

#include <QCryptographicHash>
#include <QSysInfo>
#include <QUuid>

namespace machine {
QString hashed(const QByteArray& raw)
{
    // Salted with the program's name so that the value means nothing elsewhere.
    return QString::fromLatin1(QCryptographicHash::hash("mirl-machine:" + raw, QCryptographicHash::Sha256).toHex());
}

QString identity()
{
    QByteArray raw = QSysInfo::machineUniqueId();
    if (raw.isEmpty()) {
        QString kept = theApp.m_settings.value(QStringLiteral("machine/id")).toString();
        if (kept.isEmpty()) {
            kept = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Saved at once, because a fresh UUID on the next call would give a different
            // identity.
            theApp.m_settings.setValue(QStringLiteral("machine/id"), kept);
        }
        raw = kept.toLatin1();
    }
    return hashed(raw);
}
}
