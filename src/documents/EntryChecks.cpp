// What a document takes from what was typed: figures that read as finite
// numbers and texts that fit their columns. The grid refuses a bad cell as
// it is typed (editCell); a draft, template or posting checks the whole
// form again, since the runner, a loaded draft or an import fill it too.
#include "data/Money.h"
#include "data/TextLength.h"
#include "data/schema/TableDef.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

namespace doc {

namespace {
// The decimals a line field keeps when it holds a figure, else -1: the
// shared figures by name (a count's "shu" is no column of its table), the
// kind's own by their column.
int decimalsOf(const QString& table, const QString& field)
{
    if (field == QLatin1String("shu"))
        return money::kQuantityDecimals;
    if (field == QLatin1String("jia"))
        return money::kPriceDecimals;
    if (field == QLatin1String("jine") || field == QLatin1String("zhekou"))
        return money::kAmountDecimals;
    const schema::Table* t = schema::findStoreTable(table);
    const schema::Column* c = t ? t->column(field) : nullptr;
    switch (c ? c->kind : schema::Kind::Text) {
    case schema::Kind::Amount:
    case schema::Kind::Percent: return money::kAmountDecimals;
    case schema::Kind::Price: return money::kPriceDecimals;
    case schema::Kind::Quantity:
    case schema::Kind::Number: return money::kQuantityDecimals;
    case schema::Kind::Int: return 0;
    default: return -1;
    }
}

// An empty figure counts as 0.
bool readable(const QString& text) { return text.trimmed().isEmpty() || money::isNumber(text); }

// The caption the grid shows over a field, without its spacing ("数量").
QString captionOf(const DocKind& kind, int list, const QString& field)
{
    for (const GridColumn& c : kind.gridOf(list))
        if (c.field == field)
            return QString(c.caption).remove(QLatin1Char(' '));
    return field;
}
}

int DocumentSession::figureDecimals(int list, const QString& field) const
{
    const LineTable* t = m_kind.table(list);
    return decimalsOf(t ? t->table : QString(), field);
}

QString DocumentSession::numberField(int list, const QString& field) const
{
    return figureDecimals(list, field) >= 0 ? captionOf(m_kind, list, field) : QString();
}

QString DocumentSession::cellRefusal(const Line& l, int list, int row, const QString& field, const QString& text) const
{
    const QString figure = numberField(list, field);
    if (!figure.isEmpty())
        return readable(text) ? QString() : msg::lineNotANumber(QString::number(row + 1), l.name(), figure);
    const int width = lineTextWidth(list, field);
    if (width > 0 && textlength::length(text) > width)
        return msg::lineTextTooLong(QString::number(row + 1), l.name(), textlength::refusal(captionOf(m_kind, list, field), width));
    return QString();
}

int DocumentSession::textWidth(const QString& column) const
{
    QStringList tables;
    for (const LineTable& t : m_kind.tables)
        tables << t.table;
    tables << m_kind.headerTable;
    if (m_kind.journal)
        tables << QStringLiteral("liushui") << QStringLiteral("mingxi");
    if (m_kind.drafts)
        tables << QStringLiteral("caogao");
    if (m_kind.templates)
        tables << QStringLiteral("moban");
    int width = 0;
    for (const QString& t : std::as_const(tables)) {
        const int w = schema::storeTextWidth(t, column);
        if (w > 0 && (width == 0 || w < width))
            width = w;
    }
    return width;
}

int DocumentSession::lineTextWidth(int list, const QString& column) const
{
    const LineTable* t = m_kind.table(list);
    return t ? schema::storeTextWidth(t->table, column) : 0;
}

Refusal DocumentSession::checkEntries(const QString& templateName) const
{
    const Header& h = m_doc.head;
    const auto tooLong = [](const QString& field, int width, const QString& text) {
        return width > 0 && textlength::length(text) > width ? textlength::refusal(field, width) : QString();
    };
    if (QString t = tooLong(msg::kNumberField, textWidth(QStringLiteral("bianhao")), h.number); !t.isEmpty())
        return {t, Field::Number};
    if (QString t = tooLong(msg::kMemoField, textWidth(QStringLiteral("beizhu")), h.memo); !t.isEmpty())
        return {t, Field::None};
    if (QString t = textlength::check(QStringLiteral("moban"), QStringLiteral("ming"), msg::kTemplateNameField, templateName);
        !t.isEmpty())
        return {t, Field::None};
    if (!readable(h.payable))
        return {money::notANumber(m_behaviour.bookedCaption(*this)), Field::Paid, msg::kErrorCaption};
    if (!readable(h.paid))
        return {money::notANumber(m_behaviour.settledCaption(*this)), Field::Paid, msg::kErrorCaption};
    for (int list = 0; list < 2; ++list) {
        const QList<Line>& lines = m_doc.list(list);
        for (int i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            if (!l.isFilled())
                continue;
            for (const GridColumn& c : m_kind.gridOf(list)) {
                if (!c.editable)
                    continue;
                if (QString t = cellRefusal(l, list, i, c.field, cellText(l, c.field)); !t.isEmpty())
                    return {t, Field::Lines, msg::kErrorCaption};
            }
        }
    }
    return {};
}
}
