#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

#include "AsciiAdvances.h"
#include "ports/GridView.h"

#include <cstdint>

namespace kelp::gui {

// The core's cells as a Qt model, read in place: body row i is table row
// i + 1, and table row 0 is served as the horizontal header, so it stays on
// top and is never current or edited. Counts are cached so that they change
// only between the begin/end notifications.
class TableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetTable(const TableCells* cells);
  // Brings the cached counts in step (growing or shrinking at the end);
  // with texts, every cell and the header are redrawn too.
  void Sync(bool texts);
  const TableCells* Table() const { return cells_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // A cell's text as the user changed it; col and row of the table.
  void edited(int col, int row, const std::string& text);

 private:
  const TableCells* cells_ = nullptr;
  int rows_ = 0;  // body rows
  int cols_ = 0;
};

// Draws a cell and the chosen grid lines (the view's own grid is all or
// nothing); its editor reports every change, not only the final text.
class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  bool vertical = false, horizontal = true;
  QColor lineColor;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 signals:
  void editorOpened(QWidget* editor, const QModelIndex& index) const;
  void editorTextEdited(const QModelIndex& index, const QString& text) const;
};

// TableStringGrid1: shows a table note in the editor's place.
class TableGrid : public QTableView, public GridView {
  Q_OBJECT
 public:
  explicit TableGrid(QWidget* parent = nullptr);

  // The widget this grid covers while shown.
  void SetCovered(QWidget* widget) { covered_ = widget; }
  // Where edits and right clicks go (the core).
  void SetEditHandler(std::function<void(int col, int row, const std::string& text)> fn) { onEdit_ = std::move(fn); }
  void SetPopupHandler(std::function<void(QPoint global)> fn) { onPopup_ = std::move(fn); }
  // Lets go of the core before it goes: no cells, no handlers.
  void Detach();
  TableModel& Model() { return *model_; }
  int RowHeight() const;

  // GridView
  void ShowTable(const TableCells& cells, const std::vector<int>& columnWidths) override;
  void HideGrid() override;
  void TableChanged() override;
  int TextWidth(std::string_view text) override;
  std::vector<int> TextWidths(const std::vector<std::string_view>& texts) override;
  GridCell CurrentCell() const override;
  void SetCurrentCell(int col, int row) override;
  void SetGridLines(bool vertical, bool horizontal) override;
  void Focus() override { setFocus(Qt::OtherFocusReason); }
  void SetFont(const FontSpec& font) override;
  void SetBackground(std::uint32_t colour) override;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void Forward(int col, int row, const std::string& text);
  // Ends an open in-place edit without writing it back: its text is in the
  // cells already.
  void DropEditor();
  void ApplyFont();
  // A text's width as the text layout shapes it.
  int ShapedWidth(std::string_view text) const;

  TableModel* model_;
  AsciiAdvances advances_;
  GridDelegate* delegate_;
  QWidget* covered_ = nullptr;
  std::function<void(int, int, const std::string&)> onEdit_;
  std::function<void(QPoint)> onPopup_;
  bool forwarding_ = false;
  // The open in-place edit: its cell, the text it started from, and
  // whether it has changed the cell yet.
  QPointer<QWidget> editor_;
  QPersistentModelIndex editIndex_;
  QString editOriginal_;
  bool editChanged_ = false;
  std::uint32_t textColour_ = 0x80000008;
  std::uint32_t background_ = 0x80000005;
};

}  // namespace kelp::gui
