#pragma once
#include "ports/TabDialogs.h"

namespace kelp::test {

class FakeChooser : public CategoryChooserView {};
class FakeListEditor : public ListEditorView {};
class FakeTrash : public Trash {};

}  // namespace kelp::test
