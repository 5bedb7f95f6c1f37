/*
 * A process counts as a group member while it holds the QLockFile of a slot, so no counter has to
 * be kept right after a crash. Join works under a short-lived join lock: it settles the maximum
 * through the max file, then keeps the first free slot's lock. Count and HeldSlots probe the same
 * files without the join lock, so their answer is a snapshot.
 */
#include "platform/app/instance_group.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

#include <unistd.h>

namespace pf {

namespace {

// More slots than any group is allowed, so a corrupt maximum file cannot make the scan endless.
constexpr int SlotLimit = 1000;

}  // namespace

TInstanceGroup::TInstanceGroup(const QString& name, const QString& folder) : folder_(folder)
{
    if (folder_.isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty()) base = QDir::tempPath();
        // The user id keeps the groups of different users apart when the base is the shared
        // temporary folder.
        folder_ = base + u'/' + name + u'-' + QString::number(::getuid());
    }
}

// Defined here because the header only forward-declares QLockFile. Destroying slot_ unlocks its
// file and frees the slot.
TInstanceGroup::~TInstanceGroup() = default;

QString TInstanceGroup::SlotName(int slot) const
{
    return folder_ + QStringLiteral("/slot") + QString::number(slot) + QStringLiteral(".lock");
}

bool TInstanceGroup::SlotHeld(int slot) const
{
    if (slot == index_) return true;
    QLockFile probe(SlotName(slot));
    // 0 switches off expiry by age, so a long-running process keeps its slot; QLockFile still
    // takes over the file of a process that has died.
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    // Only a lock held elsewhere counts; a permission or other error reads as not held.
    return probe.error() == QLockFile::LockFailedError;
}

std::vector<int> TInstanceGroup::HeldSlots() const
{
    std::vector<int> held;
    // Looks a little past the maximum: with 3, slots 0 to 10 are probed.
    const int scan = std::max(max_, 1) + 8;
    for (int slot = 0; slot < std::min(scan, SlotLimit); ++slot)
        if (SlotHeld(slot)) held.push_back(slot);
    return held;
}

int TInstanceGroup::Count() const
{
    return static_cast<int>(HeldSlots().size());
}

bool TInstanceGroup::Join(int maxInstances)
{
    // A second call keeps the slot and ignores the new maximum.
    if (slot_) return true;
    if (!QDir().mkpath(folder_)) return false;
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The join itself is serialised, so two processes starting together neither take one slot nor both
    // decide to be the first.
    QLockFile joinLock(folder_ + QStringLiteral("/join.lock"));
    joinLock.setStaleLockTime(0);
    // Waits up to five seconds for another process that is joining. The lock is released when Join
    // returns, by whichever path.
    if (!joinLock.tryLock(5000)) return false;

    const QString maxName = folder_ + QStringLiteral("/max");
    max_ = std::clamp(maxInstances, 0, SlotLimit);
    bool groupEmpty = true;
    for (int slot = 0; slot < SlotLimit && groupEmpty; ++slot) {
        // Skipping absent files spares a probe, which would create and remove each one.
        if (!QFile::exists(SlotName(slot))) continue;
        if (SlotHeld(slot)) groupEmpty = false;
    }
    if (groupEmpty) {
        // QSaveFile replaces the file only on commit, so no half-written maximum is left behind.
        QSaveFile out(maxName);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(QByteArray::number(max_));
            out.commit();
        }
    } else {
        QFile in(maxName);
        bool ok = false;
        int fixed = 0;
        if (in.open(QIODevice::ReadOnly)) fixed = in.readAll().trimmed().toInt(&ok);
        // An unreadable or out-of-range maximum leaves the one this process asked for.
        if (ok && fixed >= 0 && fixed <= SlotLimit) max_ = fixed;
    }
    for (int slot = 0; slot < max_; ++slot) {
        auto lock = std::make_unique<QLockFile>(SlotName(slot));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            slot_ = std::move(lock);
            index_ = slot;
            return true;
        }
    }
    return false;
}

}  // namespace pf
