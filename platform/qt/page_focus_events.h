#pragma once

namespace quarvel::qt {

// Assistive technology hears the page's item that has the focus, not the page's document: Qt
// WebEngine reports the document gaining the focus after the link the Tab key moved to, and a
// screen reader speaks the last object that gained it. A focus event of a document that holds a
// focused item goes out as that item's. Call it once the application exists.
void announceFocusedPageItems();

}  // namespace quarvel::qt
