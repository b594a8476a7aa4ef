#pragma once
// A text block that assistive technology announces as a heading (see view_accessibility.h).

#include "design_system/text_block.h"

namespace tavolin_exporter {

class HeadingText : public tavolin_design::TextBlock {
  Q_OBJECT

 public:
  using TextBlock::TextBlock;
};

}  // namespace tavolin_exporter
