// Removable media found among the mounts as the kernel lists them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/os/media.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;

TEST(Media, TheDiskOfADevice) {
  const std::pair<const char*, const char*> cases[] = {
      {"/dev/sdb1", "sdb"},         {"/dev/sdc", "sdc"},        {"/dev/mmcblk0p1", "mmcblk0"},
      {"/dev/nvme0n1p2", "nvme0n1"}, {"/dev/fd0", "fd0"},        {"/dev/vda15", "vda"},
      {"tmpfs", ""},                {"/dev/mapper/x", ""},      {"proc", ""},
  };
  for (const auto& [device, disk] : cases) EXPECT_EQ(os::disk_of(device), disk) << device;
}

TEST(Media, OnlyWritableMountsOfRemovableDisksAreOffered) {
  const char* mounts =
      "/dev/nvme0n1p2 / ext4 rw,relatime 0 0\n"
      "proc /proc proc rw,nosuid 0 0\n"
      "/dev/sdb1 /media/anil/STOCK\\040DISK vfat rw,nosuid,nodev,uid=1000 0 0\n"
      "/dev/sdc1 /media/anil/CDROM iso9660 ro,nosuid 0 0\n"
      "/dev/mmcblk0p1 /media/anil/CARD exfat rw 0 0\n"
      "/dev/sdd1 /mnt/backup ext4 rw 0 0\n"
      "garbage\n";
  const std::set<std::string> removable = {"sdb", "sdc", "mmcblk0"};
  const auto media = os::removable_media(mounts, [&](const std::string& d) { return removable.count(d) > 0; });
  ASSERT_EQ(media.size(), 2u);
  EXPECT_EQ(media[0].mount_point, "/media/anil/STOCK DISK");
  EXPECT_EQ(media[0].device, "/dev/sdb1");
  EXPECT_EQ(media[1].mount_point, "/media/anil/CARD");
}

TEST(Media, TheProbeFileIsWrittenAndErased) {
  test::TempDir dir("quim_media");
  EXPECT_EQ(os::probe_writable(dir.path()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "Control.bat"));
  EXPECT_NE(os::probe_writable(dir / "missing"), 0);
}

}  // namespace
