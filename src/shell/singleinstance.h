#pragma once

namespace tav {

class InstanceLock;

// Takes the data directory for this process. When another Tavorin already has it open, says
// so and answers false: the program then ends before it reads or writes anything there. So
// it does when the lock file is a link or no plain file.
bool ClaimDataDirectory(InstanceLock &lock);

} // namespace tav
