/*
 * Shows a constant table of type names and bit widths as a read-only grid in a small dialog. The
 * constructor builds and configures the grid, then has it filled from kTypesTable, so the grid
 * must exist before the filling starts. Nothing is read back from the cells.
 */
#include "ui/Unit2.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/program/types_table.h"
#include "ui/bit_cell_delegate.h"
#include "ui/fonts.h"

namespace bitlayout::ui {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("ТИПЫ ДАННЫХ"));
    setFont(windowFont());
    setSizeGripEnabled(false);

    StringGrid1 = new QTableWidget(kTypesTableRows, kTypesTableColumns, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(QStringLiteral("Типы данных"));
    StringGrid1->setAccessibleDescription(QStringLiteral("ширина знака, порядка, мантиссы и всего значения в битах"));
    for (QHeaderView* h : {StringGrid1->horizontalHeader(), StringGrid1->verticalHeader()}) {
        // Lowered before the default sizes are set, so that the style's own minimum does not limit
        // the 20-pixel rows.
        h->setMinimumSectionSize(1);
        h->hide();
    }
    StringGrid1->horizontalHeader()->setDefaultSectionSize(55);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A view does not own its delegate; the grid as parent is what deletes it.
    StringGrid1->setItemDelegate(new BitCellDelegate(Qt::AlignLeft, 2, StringGrid1));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StringGrid1);

    FormCreate();
    // Outer size 292 x 239 with 4-pixel borders and a 23-pixel title bar.
    resize(284, 208);
    move(201, 141);
}

void TForm2::FormCreate() {
    // What a screen reader adds to a cell's text ("8"): its row and column.
    static const char* const kColumnMeaning[kTypesTableColumns] = {"тип", "знак", "порядок, бит", "мантисса, бит",
                                                                  "всего бит"};
    for (int column = 0; column < kTypesTableColumns; ++column)
        for (int row = 0; row < kTypesTableRows; ++row) {
            const std::string_view text = kTypesTable[static_cast<size_t>(row)][static_cast<size_t>(column)];
            // An empty entry leaves its cell without an item, so item(row, column) gives null
            // there.
            if (text.empty()) continue;
            // The length is passed because a string_view need not end in a zero. The table is read
            // as Latin-1, one byte per character, while the column meanings below are UTF-8.
            auto* item = new QTableWidgetItem(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The heading row and the type column get no description. Elsewhere it joins column 0
            // of the row to the column's meaning: column 4 gives the type, then ": всего бит".
            if (row != 0 && column != 0) {
                const std::string_view type = kTypesTable[static_cast<size_t>(row)][0];
                item->setData(Qt::AccessibleDescriptionRole,
                              QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())) + QStringLiteral(": ") +
                                  QString::fromUtf8(kColumnMeaning[column]));
            }
            // The grid takes ownership of the item and deletes one already in that cell.
            StringGrid1->setItem(row, column, item);
        }
}

}  // namespace bitlayout::ui
