// The text document model behind the office's UNO interfaces: a frame whose controller shows
// a model with document info, text tables, body text, a view cursor and text fields. Built
// over a TextDocument, whose call counts record every call made through these objects.
#pragma once

#include <memory>

#include "dez/ada/vivu/frame/XFrame.hxx"
#include "textmodel/TextDocument.hxx"

namespace textmodel {

// What the document offers; each switch drops one link of the chain a client walks.
struct FrameOptions {
    bool controller = true;
    bool model = true;
    bool documentInfo = true;
    bool textTables = true;
    bool textFields = true;
    bool viewCursor = true;
};

::dez::ada::vivu::uno::Reference<::dez::ada::vivu::frame::XFrame> createFrame(
    const std::shared_ptr<TextDocument>& doc, const FrameOptions& options = {});

}  // namespace textmodel
