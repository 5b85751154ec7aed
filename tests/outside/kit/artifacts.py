"""Where one test keeps its files: the logs of its processes, the pictures
it saves by name, and its last few shots, written out when it fails."""

import collections
import os
import shutil
import time


class Artifacts:
    RECENT = 6

    def __init__(self, directory):
        self.directory = directory
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        self._recent = collections.deque(maxlen=self.RECENT)
        self._count = 0

    def path(self, name):
        return os.path.join(self.directory, name)

    def seen(self, picture, what):
        """A shot the test judged; the last few are kept for a failure."""
        self._count += 1
        self._recent.append((self._count, what, picture))
        return picture

    def save(self, picture, name):
        picture.save(self.path(name))
        return self.path(name)

    def keep_for_failure(self):
        """Moves the folder aside under a name of its own, so that a run
        of the same test again (ctest --repeat) does not wipe it; the
        processes still writing their logs go on writing there."""
        kept = f"{self.directory}-failed-{time.strftime('%H%M%S')}-{os.getpid()}"
        os.rename(self.directory, kept)
        self.directory = kept
        self.write_recent()
        return kept

    def write_recent(self):
        for number, what, picture in self._recent:
            safe = "".join(c if c.isalnum() else "-" for c in what)[:40]
            picture.save(self.path(f"shot-{number:03d}-{safe}.png"))
