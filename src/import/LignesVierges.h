#pragma once
// The blank new row of the import writers: every column but the key (and
// a contact's company number) at 0 for numbers, the date zero
// '1899-12-30 00:00:00' for dates, the empty text otherwise, in table order,
// read once per run from the table itself.

#include "core/Base.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace LignesVierges {

struct Colonne {
  QString nom;
  QVariant vierge;
};

// The columns of the table after its first colonnesSautees ones (1 for
// Societes, 2 for Contacts), each with its blank value.
QList<Colonne> ColonnesVierges(Base& base, const QString& table, int colonnesSautees);

// Inserts the blank row with the values given in place of the blanks; a
// value for a column that is not blanked is added too.
bool InsererVierge(Base& base, const QString& table, const QList<Colonne>& colonnes,
                   const QMap<QString, QVariant>& valeurs);

}  // namespace LignesVierges
