#pragma once
// The documents whose pages the page editor shows but never stores. A document that
// closes drops its mark.
class FrameDocument;

bool IsWriteProtected(const FrameDocument* document);
void SetWriteProtected(const FrameDocument* document, bool on);
