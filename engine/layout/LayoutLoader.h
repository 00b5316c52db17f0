#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutTimeline.h"

namespace engine {

class Node;

// Builds node trees and timelines from layout files ("res/DialogNormal.csb"; the
// format is in docs/layout-format.md). Files are found through FileUtils.
//
// A file is read once and kept (per full path; read again when it changes on disk),
// so createNode and createTimeline on the same file parse it once. A file that cannot
// be used as a whole (missing, too large, not JSON, no root node) gives nullptr after
// an error that names the file. Problems inside it are reported with the file and the
// node ("res/Dialog.csb: node "Dialog/btnClose": ...") and cost only that field, node
// or track: a bad field keeps its default, an unknown node type becomes a plain node,
// a missing picture leaves its node empty, and the rest of the tree loads.
//
// Main thread only (it uses the texture and sprite-frame caches).
class LayoutLoader {
  public:
    static constexpr std::size_t kMaxFileBytes = LayoutLimits::kMaxFileBytes;

    // A new node tree; nullptr when the file cannot be used.
    static std::unique_ptr<Node> createNode(const std::string& file);
    // The file's animation, to run on a tree made from the same file; nullptr when the
    // file cannot be used. A file without a timeline gives an empty one (no ranges).
    static std::unique_ptr<LayoutTimeline> createTimeline(const std::string& file);

    // The file read and checked (from the cache when it is there), or nullptr after
    // logging why and telling the failure listener.
    static std::shared_ptr<const LayoutDocument> loadDocument(const std::string& file);
    // As above, but what makes a file unusable is neither logged nor told: error says
    // it, naming the file (further problems of a broken file are still logged).
    static std::shared_ptr<const LayoutDocument> loadDocument(const std::string& file,
                                                              std::string& error);

    // Told of every file that createNode, createTimeline or loadDocument(file) could
    // not use, after it was logged: the file as named and why. The program decides
    // what a missing or broken file means to it; by default nobody is told.
    using FailureListener = std::function<void(const std::string& file, const std::string& why)>;
    static void setFailureListener(FailureListener listener);
    // A node tree from a document already read.
    static std::unique_ptr<Node> createNode(const LayoutDocument& document);
    // Forgets every file read.
    static void clearCache();

    // The node at path under root (root itself for an empty path), as the timeline
    // finds its tracks; nullptr when there is none.
    static Node* findByPath(Node* root, const LayoutNodePath& path);
};

}  // namespace engine
