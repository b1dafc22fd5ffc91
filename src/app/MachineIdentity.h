#pragma once
// The machine identity: the system's unique machine id, hashed (SHA-256,
// hex) so that the raw identifier is never stored. A machine without one
// gets a random id kept in the settings file.
#include <QString>

namespace machine {
QString identity();
// The hash of a raw identifier (exposed for tests).
QString hashed(const QByteArray& raw);
}
