#pragma once
// What assistive technology is told about the view's own widgets, which Qt would otherwise present as unnamed
// client areas: the mark is a picture, the heading a heading, the saved row and every other text block static
// text. Each is named by its widget's accessible name (a text block's is its text).

namespace tavolin::exporter {

// Registers the view's accessibility factory with Qt once per process; later calls do nothing.
void installViewAccessibility();

}  // namespace tavolin::exporter
