#pragma once
// Limits an edit to a number of bytes as the older GBK texts counted them:
// one for an ASCII character, two for any other.
class QLineEdit;

void limitBytes(QLineEdit* edit, int bytes);
