#pragma once
// Warehouses (dian.cangku) and stores (dian.dian), and the binding of this
// computer to one of each: column shibie holds the machine identity
// (theApp.m_strShibie) of the computer bound to the row; within an account a
// computer is bound to at most one warehouse and one store. Every write is
// one unit of work and tests its own right.
#include "data/AdoConn.h"
#include <QString>
#include <QStringList>
#include <optional>

struct Place {
    qint64 id = 0;  // ckid or did
    QString name;   // cangku or ming
    QString tel;
    QString dizhi;
    QString shibie;
};

namespace warehouses {
// Adds or edits (place.id != 0) a warehouse; bindHere moves this computer's
// binding to it, unticked leaves the warehouse unbound. False after a
// refusal or failure, already shown. Returns the key in place.id on add.
bool save(CAdoConn& conn, Place& place, bool bindHere);
// Deletes a warehouse that no document, draft, stock or statistics row names.
bool remove(CAdoConn& conn, qint64 ckid);
std::optional<Place> load(CAdoConn& conn, qint64 ckid);
}

namespace stores {
// Adds or edits a store. A new store is bound to this computer when it has
// none; an edit keeps the store's binding as it was, except that an unbound
// store is bound here when this computer has no store.
bool save(CAdoConn& conn, Place& place);
bool remove(CAdoConn& conn, qint64 did);
std::optional<Place> load(CAdoConn& conn, qint64 did);
// The store bound to this computer, if any.
std::optional<Place> ofThisComputer(CAdoConn& conn);
// Start-up: binds this computer to the store named `name` (the first of that
// name), saving the phone and address on it, or creates the store; a created
// store takes every employee that has none. Returns the store's id, 0 on failure.
qint64 bindThisComputer(CAdoConn& conn, const QString& name, const QString& tel, const QString& dizhi);
// The names offered by the start-up dialog, and the proposal when there are none.
QStringList names(CAdoConn& conn);
QString accountName(CAdoConn& conn);
}
