#include "controls/ui/FontNameCombo.h"

#include <QCompleter>
#include <QFontDatabase>
#include <QStandardItemModel>

CFontNameCombo::CFontNameCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(this, &QComboBox::activated, this, [this](int index) { chooseFace(itemText(index)); });
}

void CFontNameCombo::FillFontList(int recent)
{
    m_nMaxMRU = std::max(0, recent);
    // Every installed family, CJK faces with blanks in their names included.
    m_faces = QFontDatabase::families();
    m_faces.removeDuplicates();
    std::sort(m_faces.begin(), m_faces.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    rebuild(currentText());
}

void CFontNameCombo::chooseFace(const QString& face)
{
    if (!m_faces.contains(face))
        return;
    m_recent.removeAll(face);
    m_recent.prepend(face);
    while (m_recent.size() > m_nMaxMRU)
        m_recent.removeLast();
    rebuild(face);
}

void CFontNameCombo::rebuild(const QString& current)
{
    const QSignalBlocker block(this);
    clear();
    for (const QString& f : m_recent) {
        addItem(f);
        setItemData(count() - 1, QFont(f), Qt::FontRole);
    }
    if (!m_recent.isEmpty())
        insertSeparator(count());
    for (const QString& f : m_faces) {
        addItem(f);
        setItemData(count() - 1, QFont(f), Qt::FontRole);
    }
    setCurrentIndex(current.isEmpty() ? -1 : findText(current));
    setEditText(current);
}
