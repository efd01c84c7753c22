// Removable media: the mounted, writable file systems of removable disks
// (USB sticks, memory cards, floppies), as a destination the user can carry
// away.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quim::os {

struct Medium {
  std::string mount_point;
  std::string device;  // "/dev/sdb1"
};

// The disk a partition's device belongs to, as /sys/block names it:
// "/dev/sdb1" -> "sdb", "/dev/mmcblk0p1" -> "mmcblk0", "/dev/nvme0n1p2" ->
// "nvme0n1", "/dev/fd0" -> "fd0". Empty for what is not a /dev device.
std::string disk_of(std::string_view device);

// The removable media among the mounts listed in `mounts` (the format of
// /proc/mounts, with its octal escapes), mounted read-write, whose disk
// `is_removable` says is removable; in the order listed.
std::vector<Medium> removable_media(std::string_view mounts, const std::function<bool(const std::string& disk)>& is_removable);
// The same from /proc/mounts and /sys/block/<disk>/removable.
std::vector<Medium> removable_media();

// Writes a probe file of that name into `folder` and erases it again; 0 when
// both worked, else the errno of the step that failed.
int probe_writable(const std::string& folder, std::string_view probe_name = "Control.bat");

}  // namespace quim::os
