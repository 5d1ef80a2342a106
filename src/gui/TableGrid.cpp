#include "TableGrid.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

#include "Bytes.h"
#include "QtLook.h"

namespace kelp::gui {

// ---------------------------------------------------------------- model

void TableModel::SetTable(const TableCells* cells) {
  beginResetModel();
  cells_ = cells;
  rows_ = cells ? cells->Rows() - 1 : 0;
  cols_ = cells ? cells->Cols() : 0;
  endResetModel();
}

void TableModel::Sync(bool texts) {
  const int rows = cells_ ? cells_->Rows() - 1 : 0;
  const int cols = cells_ ? cells_->Cols() : 0;
  if (rows > rows_) {
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    beginRemoveRows({}, rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
  if (cols > cols_) {
    beginInsertColumns({}, cols_, cols - 1);
    cols_ = cols;
    endInsertColumns();
  } else if (cols < cols_) {
    beginRemoveColumns({}, cols, cols_ - 1);
    cols_ = cols;
    endRemoveColumns();
  }
  if (texts && rows_ > 0 && cols_ > 0) {
    emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1), {Qt::DisplayRole, Qt::EditRole});
    emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
  }
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!cells_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return FromBytes(cells_->Cell(index.column(), index.row() + 1));
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || !cells_) return {};
  if (role == Qt::DisplayRole) return FromBytes(cells_->Cell(section, 0));
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!cells_ || !index.isValid() || role != Qt::EditRole) return false;
  const std::string text = ToBytes(value.toString());
  // Every change has already arrived while typing; this is the final text.
  if (text != cells_->Cell(index.column(), index.row() + 1)) emit edited(index.column(), index.row() + 1, text);
  return true;
}

// ---------------------------------------------------------------- delegate

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    const QPersistentModelIndex at(index);
    connect(line, &QLineEdit::textEdited, this, [this, at](const QString& text) { emit editorTextEdited(at, text); });
  }
  emit editorOpened(editor, index);
  return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // A redraw of the cell being typed into must not move the caret.
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    if (line->text() == index.data(Qt::EditRole).toString()) return;
  QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The style draws background and selection; the text is drawn 2 pixels in
  // and never elided, so a column of text width + 5 shows all of its text.
  // The model gives cells only their text: no brush, font, colour, check or
  // picture. So a plain cell has no panel to draw, and the style is asked
  // only for cells with a selection, focus, hover or alternate rows.
  constexpr QStyle::State kMarked = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
  QString text;
  if ((option.state & kMarked) || (option.features & QStyleOptionViewItem::Alternate)) {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    text = opt.text;
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  } else {
    text = index.data(Qt::DisplayRole).toString();
  }
  // Pen and font put back by hand: a whole saved state costs more than the cell.
  const QPen pen = painter->pen();
  const QFont font = painter->font();
  const bool selected = option.state & QStyle::State_Selected;
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(option.font);
  painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  if (vertical || horizontal) {
    painter->setPen(lineColor);
    const QRect r = option.rect;
    if (vertical) painter->drawLine(r.topRight(), r.bottomRight());
    if (horizontal) painter->drawLine(r.bottomLeft(), r.bottomRight());
  }
  painter->setFont(font);
  painter->setPen(pen);
}

// ---------------------------------------------------------------- grid

TableGrid::TableGrid(QWidget* parent) : QTableView(parent) {
  setObjectName("TableStringGrid1");
  model_ = new TableModel(this);
  delegate_ = new GridDelegate(this);
  delegate_->lineColor = QColor(0xc0, 0xc0, 0xc0);
  setModel(model_);
  setItemDelegate(delegate_);
  setShowGrid(false);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(true);
  verticalHeader()->hide();
  QHeaderView* header = horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setStretchLastSection(false);
  header->setHighlightSections(false);
  header->setMinimumSectionSize(4);
  header->setDefaultSectionSize(kStartColumnWidth);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ApplyFont();

  connect(model_, &TableModel::edited, this, [this](int col, int row, const std::string& text) { Forward(col, row, text); });
  connect(delegate_, &GridDelegate::editorOpened, this, [this](QWidget* editor, const QModelIndex& index) {
    editor_ = editor;
    editIndex_ = index;
    editOriginal_ = index.data(Qt::EditRole).toString();
    editChanged_ = false;
  });
  connect(delegate_, &GridDelegate::editorTextEdited, this, [this](const QModelIndex& index, const QString& text) {
    if (!index.isValid()) return;
    editChanged_ = true;
    Forward(index.column(), index.row() + 1, ToBytes(text));
  });
}

void TableGrid::showEvent(QShowEvent* event) {
  // The fixed header row: white, with its lines always drawn. Set when the
  // grid first shows: made with the grid, the sheet cost every start about a
  // millisecond, and most notebooks never show a table.
  if (horizontalHeader()->styleSheet().isEmpty())
    horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: white; color: black; padding-left: 2px;"
        " border: none; border-right: 1px solid #a0a0a0; border-bottom: 1px solid #a0a0a0; }"));
  QTableView::showEvent(event);
}

void TableGrid::SetFont(const FontSpec& f) {
  setFont(ToQFont(f));
  textColour_ = f.colour;
  ApplyColours(*this, textColour_, background_);
}

void TableGrid::SetBackground(std::uint32_t colour) {
  background_ = colour;
  ApplyColours(*this, textColour_, background_);
}

int TableGrid::RowHeight() const {
  // Twice the font's point size, as the text view's font is given in points.
  const int points = QFontInfo(font()).pointSize();
  return std::max(8, 2 * points);
}

void TableGrid::ApplyFont() {
  const int h = RowHeight();
  verticalHeader()->setDefaultSectionSize(h);
  horizontalHeader()->setFixedHeight(h);
  advances_.SetFont(font());
}

void TableGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) ApplyFont();
}

void TableGrid::Forward(int col, int row, const std::string& text) {
  if (!onEdit_) return;
  forwarding_ = true;
  onEdit_(col, row, text);
  forwarding_ = false;
}

void TableGrid::DropEditor() {
  if (editor_) closeEditor(editor_, QAbstractItemDelegate::NoHint);
  editor_ = nullptr;
}

void TableGrid::Detach() {
  onEdit_ = nullptr;
  onPopup_ = nullptr;
  DropEditor();
  model_->SetTable(nullptr);
}

void TableGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Escape: the cell goes back to the text the edit started from.
  const bool revert = hint == QAbstractItemDelegate::RevertModelCache && editor == editor_ && editChanged_ &&
                      editIndex_.isValid();
  const QModelIndex at = editIndex_;
  const QString original = editOriginal_;
  if (editor == editor_) editor_ = nullptr;
  QTableView::closeEditor(editor, hint);
  if (revert) {
    Forward(at.column(), at.row() + 1, ToBytes(original));
    update(at);
  }
}

void TableGrid::ShowTable(const TableCells& cells, const std::vector<int>& columnWidths) {
  DropEditor();
  model_->SetTable(&cells);
  for (size_t c = 0; c < columnWidths.size(); ++c) horizontalHeader()->resizeSection(static_cast<int>(c), columnWidths[c]);
  scrollToTop();
  const bool focus = covered_ && covered_->hasFocus();
  if (covered_) covered_->hide();
  show();
  if (focus) setFocus(Qt::OtherFocusReason);
}

void TableGrid::HideGrid() {
  DropEditor();
  model_->SetTable(nullptr);
  const bool focus = hasFocus();
  hide();
  if (covered_) {
    covered_->show();
    if (focus) covered_->setFocus(Qt::OtherFocusReason);
  }
}

void TableGrid::TableChanged() {
  // An edit typed here only grows the table; the cell shows what was typed.
  if (forwarding_) {
    model_->Sync(false);
    return;
  }
  DropEditor();
  model_->Sync(true);
}

int TableGrid::TextWidth(std::string_view text) {
  // Shaping costs several microseconds a text, a second for a 100 000-line
  // table; plain ASCII text is summed from the font's kerned advances.
  const int plain = advances_.Width(text);
  return plain >= 0 ? plain : ShapedWidth(text);
}

int TableGrid::ShapedWidth(std::string_view text) const { return fontMetrics().horizontalAdvance(FromBytes(text)); }

std::vector<int> TableGrid::TextWidths(const std::vector<std::string_view>& texts) {
  std::vector<int> out(texts.size());
  // A large table's widths are summed side by side: with every pair of
  // characters measured first, the sums only read.
  constexpr size_t kPerThread = 8192;
  const size_t n = texts.size();
  const size_t threads = std::clamp<size_t>(n / kPerThread, 1, std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
  auto sum = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) out[i] = advances_.Width(texts[i]);
  };
  if (threads > 1) {
    advances_.MeasureAll();
    std::vector<std::thread> helpers;
    const size_t share = n / threads;
    bool allStarted = true;
    for (size_t t = 1; t < threads && allStarted; ++t) {
      try {
        helpers.emplace_back(sum, t * share, t + 1 == threads ? n : (t + 1) * share);
      } catch (const std::system_error&) {
        allStarted = false;  // no thread to be had: the GUI thread sums the rest
      }
    }
    sum(0, share);
    if (!allStarted) sum((helpers.size() + 1) * share, n);
    for (std::thread& h : helpers) h.join();
  } else {
    sum(0, n);
  }
  // Texts that need shaping, here on the GUI thread.
  for (size_t i = 0; i < n; ++i)
    if (out[i] < 0) out[i] = ShapedWidth(texts[i]);
  return out;
}

GridCell TableGrid::CurrentCell() const {
  const QModelIndex at = currentIndex();
  if (!at.isValid()) return {0, 1};
  return {at.column(), at.row() + 1};
}

void TableGrid::SetCurrentCell(int col, int row) {
  const QModelIndex at = model_->index(row - 1, col);
  if (!at.isValid()) return;
  setCurrentIndex(at);
  scrollTo(at);
}

void TableGrid::SetGridLines(bool vertical, bool horizontal) {
  delegate_->vertical = vertical;
  delegate_->horizontal = horizontal;
  viewport()->update();
}

void TableGrid::contextMenuEvent(QContextMenuEvent* event) {
  if (onPopup_) onPopup_(event->globalPos());
  event->accept();
}

}  // namespace kelp::gui
