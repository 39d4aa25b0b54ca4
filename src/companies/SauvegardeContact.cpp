/*
 * Writes a contact card with one parameterised INSERT or UPDATE, building column names and values
 * as two lists kept in step. Success signals the company through Notificateur; failure returns a
 * cause and signals nothing.
 */
#include "companies/SauvegardeContact.h"

#include "core/Base.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"

#include <QStringList>
#include <QVariantList>

namespace SauvegardeContact {

namespace {

// Remarques keeps the blanks and line ends around its text. Loaded and typed texts both pass
// through here before they are compared, so "Dupont " loaded and "Dupont" typed count as
// unchanged.
QString Texte(const Valeurs& valeurs, const QString& colonne) {
  const QString texte = valeurs.value(colonne);
  return colonne == u"Remarques" ? texte : texte.trimmed();
}

}  // namespace

Resultat Enregistrer(Base& base, qint64 numSoc, qint64 num, const Valeurs& chargees, const Valeurs& saisies) {
  const bool nouveau = num <= 0;
  QStringList colonnes;
  QVariantList valeurs;
  for (auto it = saisies.cbegin(); it != saisies.cend(); ++it) {
    const QString texte = Texte(saisies, it.key());
    if (!nouveau && chargees.contains(it.key()) && Texte(chargees, it.key()) == texte) continue;
    colonnes << it.key();
    valeurs << texte;
  }
  // Added even when no text changed, so that an UPDATE has at least one column to set.
  colonnes << QStringLiteral("DtMAJ");
  valeurs << Horloge::MaintenantTexteBase();

  bool ok;
  if (nouveau) {
    colonnes.prepend(QStringLiteral("NumSoc"));
    valeurs.prepend(numSoc);
    colonnes << QStringLiteral("NumDist");
    valeurs << 0;
    QStringList marques;
    for (qsizetype i = 0; i < colonnes.size(); ++i) marques << QStringLiteral("?");
    ok = base.Executer(QStringLiteral("INSERT INTO Contacts (%1) VALUES (%2)")
                           .arg(colonnes.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
                       valeurs);
  } else {
    for (QString& colonne : colonnes) colonne += QStringLiteral(" = ?");
    valeurs << num;
    // A statement that succeeds without touching a row is a failure too: the contact was deleted
    // meanwhile, and no database error describes it.
    ok = base.Executer(QStringLiteral("UPDATE Contacts SET %1 WHERE Num = ?").arg(colonnes.join(QStringLiteral(", "))), valeurs) &&
         base.LignesModifiees() == 1;
  }
  if (!ok) {
    const QString cause =
        base.DerniereErreur().EstErreur() ? base.DerniereErreur().description : QStringLiteral("ce contact n'existe plus");
    return {false, cause, num};
  }
  const qint64 enregistre = nouveau ? base.DernierNum() : num;
  Q_EMIT Notificateur::Instance().SocieteModifiee(int(numSoc));
  return {true, QString(), enregistre};
}

}  // namespace SauvegardeContact
