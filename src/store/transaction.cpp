#include "transaction.h"

#include "connection.h"

namespace tav {

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    if (connection.inTransaction())
        throw std::logic_error("a transaction was begun while another is open");
    connection.beginTrans();
    m_open = true;
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::commit()
{
    if (!m_open)
        throw std::logic_error("the transaction is no longer open");
    try {
        m_connection.commitTrans();
    } catch (...) {
        // A commit that failed leaves nothing half written behind.
        rollback();
        throw;
    }
    m_open = false;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    if (!m_connection.inTransaction())
        return; // the engine gave it up itself (a full disk, an I/O error)
    try {
        m_connection.rollbackTrans();
    } catch (const DbError &) {
        // Nothing was committed; the engine ends the transaction when the connection closes.
    }
}

} // namespace tav
