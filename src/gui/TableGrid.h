#pragma once
#include <QTableView>

#include "ports/GridView.h"

namespace kelp::gui {

// TableStringGrid1: shows a table note in the editor's place.
class TableGrid : public QTableView, public GridView {
  Q_OBJECT
 public:
  explicit TableGrid(QWidget* parent = nullptr);
};

}  // namespace kelp::gui
