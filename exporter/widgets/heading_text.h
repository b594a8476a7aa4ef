#pragma once
// A text block that assistive technology announces as a heading (see view_accessibility.h).

#include "design_system/text_block.h"

namespace tavolin::exporter {

class HeadingText : public tavolin::design::TextBlock {
  Q_OBJECT

 public:
  using TextBlock::TextBlock;
};

}  // namespace tavolin::exporter
