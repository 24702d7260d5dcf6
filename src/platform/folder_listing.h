// Kept folder listings for the letter-case-ignoring name lookup of nativePath. Looking up a name
// that does not exist as written reads its folder; a run that creates thousands of entries in one
// folder would read it again for every lookup. While a FolderListingScope lives, each folder is
// read once and then kept up to date by the platform's own file functions; a folder whose
// modification time moved otherwise is read again.
#pragma once
#include <QString>

namespace nv {

class FolderListingScope {
public:
    FolderListingScope();
    ~FolderListingScope();
    FolderListingScope(const FolderListingScope&) = delete;
    FolderListingScope& operator=(const FolderListingScope&) = delete;
};

// Forgets every kept listing: callers that change folders without the platform's file functions
// (QFile, QDir) call it afterwards. Takes the path text changed, for the reader.
void noteFolderChanged(const QString& pathText);

// Kept listings follow an entry (a native path) that the platform's file functions added or
// removed.
void noteEntryAdded(const QString& nativeFullPath);
void noteEntryRemoved(const QString& nativeFullPath);

} // namespace nv
