// Kept folder listings: while a scope keeps them, names created through the file functions or
// announced with noteFolderChanged are found in any letter case, and nothing is kept afterwards.
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nv;

namespace {

TEST(FolderListing, FollowsEntriesOfTheFileFunctions)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const FolderListingScope scope;
    EXPECT_EQ(nativePath(root + "\\NEW"), root + "/NEW"); // missing: the listing is kept
    createFolder(root + "\\new");
    EXPECT_EQ(nativePath(root + "\\NEW"), root + "/new");
    renameEntry(root + "\\new", root + "\\Other");
    EXPECT_EQ(nativePath(root + "\\OTHER"), root + "/Other");
    EXPECT_EQ(nativePath(root + "\\NEW"), root + "/NEW");
    removeFolder(root + "\\other");
    EXPECT_EQ(nativePath(root + "\\OTHER"), root + "/OTHER");
}

TEST(FolderListing, ForgetsWhatOthersChangedWhenTold)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    {
        const FolderListingScope scope;
        EXPECT_EQ(nativePath(root + "\\DIR"), root + "/DIR");
        ASSERT_TRUE(QDir().mkdir(root + "/dir"));
        noteFolderChanged(root + "/dir");
        EXPECT_EQ(nativePath(root + "\\DIR"), root + "/dir");
    }
    // Without a scope every lookup reads the folder.
    ASSERT_TRUE(QDir().mkdir(root + "/Two"));
    EXPECT_EQ(nativePath(root + "\\TWO"), root + "/Two");
}

} // namespace
