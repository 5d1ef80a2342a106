#include "TableGrid.h"

namespace kelp::gui {

TableGrid::TableGrid(QWidget* parent) : QTableView(parent) { setObjectName("TableStringGrid1"); }

}  // namespace kelp::gui
