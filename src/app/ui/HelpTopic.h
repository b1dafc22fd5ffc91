#pragma once
// The help pages of screens on the maker's site, chosen by two query keys
// (b, id); the settings file may name another address for them.
#include <QUrl>

QUrl helpTopicUrl(int b, int id);
void openHelpTopic(int b, int id);
