#pragma once

#include <stdexcept>

namespace tav {

class Connection;

// One write to the store, all or nothing. It takes the write lock when it begins, so a writer
// on another connection (the recovery copies) makes it wait out the busy timeout instead of
// failing halfway. Not committed by the end of its scope, it is rolled back. Beginning one
// while another is open on the same connection is a mistake in the program and throws
// std::logic_error: the open one is left as it is.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    // Gives the work up now; harmless when the engine already did.
    void rollback();
    bool open() const { return m_open; }

private:
    Connection &m_connection;
    bool m_open = false;
};

} // namespace tav
