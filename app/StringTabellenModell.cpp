/*
 * Adapts a StringTabelle to Qt's model/view classes: table row 0 becomes the horizontal header,
 * rows from 1 on become the data rows, and cells are painted by ZellenDelegate without elision.
 * Binding a view creates a FontMesser from the view's font and hands it to the table, which uses
 * it to fit the column widths. The table's observer resets the model and pushes the table's widths
 * into the header. Widths the user drags go back into the table. The view must be bound before its
 * header follows the table.
 */
#include "app/StringTabellenModell.h"

#include <cmath>

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

// Each of the 0x10000 slots (one per UTF-16 code unit) starts at -1 and is measured on first use;
// the widest character is rounded up and kept at least 1.
FontMesser::FontMesser(const QFont& font)
    : m_metrik(font), m_vorschub(0x10000, -1), m_maxZeichen(std::max(int(std::ceil(m_metrik.maxWidth())), 1))
{ }

int FontMesser::breite(const QString& text) const
{
    // The sum is kept in 1/64 pixel in 64 bits, so long texts of capped advances cannot overflow.
    std::int64_t summe = 0;
    for (QChar c : text) {
        std::int32_t& v = m_vorschub[c.unicode()];
        // A reference into the cache, so the first measurement is stored for every later call.
        if (v < 0)
            v = std::int32_t(std::clamp(std::ceil(m_metrik.horizontalAdvance(c) * 64.0), 0.0, double(1 << 24)));
        summe += v;
    }
    // Rounds up to whole pixels, capped at 2^24: advances of 6.3 and 7.2 px become 404 + 461 =
    // 865, and (865 + 63) / 64 = 14 for a true width of 13.5.
    return int(std::min<std::int64_t>((summe + 63) / 64, 1 << 24));
}

void ZellenDelegate::paint(QPainter* maler, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QString text = o.text;
    // The text is removed before the style draws the item, so the style paints only background,
    // selection and focus, never an elided copy of the text.
    o.text.clear();
    const QWidget* widget = option.widget;
    QStyle* stil = widget ? widget->style() : QApplication::style();
    stil->drawControl(QStyle::CE_ItemViewItem, &o, maler, widget);

    const QRect feld = option.rect.adjusted(3, 0, -2, 0);
    const int hoehe = o.fontMetrics.height();
    // Centres one text line in the row: a 24-pixel row with a 16-pixel font puts the text 12 - 8 =
    // 4 pixels below the cell's top.
    const QRect textFeld(feld.left(), option.rect.top() + option.rect.height() / 2 - hoehe / 2, feld.width(), hoehe);
    maler->save();
    // Unelided text may be wider than the cell; the clip keeps it out of the neighbouring cells.
    maler->setClipRect(option.rect);
    maler->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // Only the model's horizontal alignment is kept; the vertical placement comes from textFeld.
    maler->drawText(textFeld, int(o.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine,
                    text);
    maler->restore();
}

StringTabellenModell::StringTabellenModell(StringTabelle& tabelle, QList<int> rechtsbuendig, QObject* eltern)
    : QAbstractTableModel(eltern), m_tabelle(tabelle), m_rechtsbuendig(std::move(rechtsbuendig))
{
    // Every change the table reports resets the model and, once a view is bound, its column
    // widths.
    m_tabelle.setzeBeobachter([this] { tabelleGeaendert(); });
}

void StringTabellenModell::ansichtBinden(QTableView* ansicht)
{
    m_ansicht = ansicht;
    // The model owns the measurer; the table is given its address.
    m_messer = std::make_unique<FontMesser>(ansicht->font());
    m_tabelle.setzeMesser(m_messer.get());
    ansicht->setModel(this);
    ansicht->setItemDelegate(new ZellenDelegate(ansicht));
    // The user's dragging writes back, so the next fitting starts from what is shown.
    connect(ansicht->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int spalte, int, int neu) { m_tabelle.setzeSpaltenBreite(spalte, neu); });
    // The first reset and width push for the newly bound view.
    tabelleGeaendert();
}

int StringTabellenModell::rowCount(const QModelIndex& eltern) const
{
    // Row 0 is the header, so a table of n rows gives n - 1 model rows, and an empty table gives
    // 0.
    return eltern.isValid() ? 0 : std::max(m_tabelle.zeilen() - 1, 0);
}

int StringTabellenModell::columnCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : m_tabelle.spalten();
}

QVariant StringTabellenModell::data(const QModelIndex& index, int rolle) const
{
    if (!index.isValid())
        return {};
    if (rolle == Qt::DisplayRole)
        return m_tabelle.zelle(index.column(), index.row() + 1);
    if (rolle == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (m_rechtsbuendig.contains(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

QVariant StringTabellenModell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung != Qt::Horizontal)
        return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
    if (rolle == Qt::DisplayRole)
        return m_tabelle.zelle(abschnitt, 0);
    if (rolle == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignLeft);
    return {};
}

void StringTabellenModell::tabelleGeaendert()
{
    // An empty reset: views drop everything and read counts and cells afresh.
    beginResetModel();
    endResetModel();
    if (!m_ansicht)
        return;
    QHeaderView* kopf = m_ansicht->horizontalHeader();
    // Blocks sectionResized so these programmatic resizes are not written back into the table as
    // if the user had dragged them.
    const QSignalBlocker sperre(kopf);
    // Only columns whose header width differs from the table's are resized.
    for (int s = 0; s < m_tabelle.spalten(); ++s)
        if (kopf->sectionSize(s) != m_tabelle.spaltenBreite(s))
            kopf->resizeSection(s, m_tabelle.spaltenBreite(s));
}
