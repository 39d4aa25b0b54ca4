/*
 * Checks and writes what was typed on a company card, and decides what becomes of unsaved typing.
 * Enregistrer looks up the declared type of each changed column, has ValeurColonne convert the
 * text, and sends one UPDATE only when all the texts were accepted. A successful write is
 * announced through Notificateur, so the screens refresh from that signal and not from the caller.
 * AvantDAfficher only gives a verdict; acting on it is left to the caller.
 */
#include "companies/FicheSociete.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Droits.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"

#include <QHash>
#include <QStringList>

namespace FicheSociete {

namespace {

// Names are put in lower case and types in upper case, so lookups must use a lower-case name and
// type tests upper-case words.
QHash<QString, QString> TypesColonnes(Base& base, const QString& table) {
  QHash<QString, QString> types;
  Enregistrements colonnes =
      base.OuvrirEnregistrements(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
  for (; !colonnes.EstFin(); colonnes.Suivant())
    types.insert(colonnes.Texte(QStringLiteral("name")).toLower(), colonnes.Texte(QStringLiteral("type")).toUpper());
  return types;
}

}  // namespace

bool PeutConsulter(const QString& proprietaire, const QString& categorie) {
  return VisibiliteSociete::Visible(proprietaire, categorie);
}

// The declared type is tested before the column name, so a "Date..." column declared INT is read
// as a number. An empty number or date gives a null value, while nullopt is kept for a refusal.
std::optional<QVariant> ValeurColonne(const QString& type, const QString& colonne, const QString& texte,
                                      const QString& libelle, QString* erreur) {
  const QString nu = texte.trimmed();
  if (type.startsWith(u"INT") || type == u"REAL") {
    if (nu.isEmpty()) return QVariant();
    QString chiffres = nu;
    // Accepts grouped digits and a decimal comma: "1 234,5" becomes "1234.5", which a REAL column
    // takes and an INT column refuses.
    chiffres.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F)).replace(u',', u'.');
    bool ok = false;
    if (type.startsWith(u"INT")) {
      const qint64 entier = chiffres.toLongLong(&ok);
      if (ok) return QVariant(entier);
      *erreur = QStringLiteral("« %1 » doit être un nombre entier : « %2 » ne peut pas être enregistré.").arg(libelle, texte);
      return std::nullopt;
    }
    const double reel = chiffres.toDouble(&ok);
    if (ok) return QVariant(reel);
    *erreur = QStringLiteral("« %1 » doit être un nombre : « %2 » ne peut pas être enregistré.").arg(libelle, texte);
    return std::nullopt;
  }
  if (colonne.startsWith(u"Date", Qt::CaseInsensitive)) {
    if (nu.isEmpty()) return QVariant();
    if (const std::optional<QString> date = Dates::DateSQL(nu)) return QVariant(*date);
    *erreur = QStringLiteral("« %1 » : « %2 » n'est pas une date (jour/mois/année).").arg(libelle, texte);
    return std::nullopt;
  }
  QString valeur = texte;
  // Existing CR LF pairs are first reduced to LF; otherwise they would end up as CR CR LF.
  valeur.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
  return QVariant(valeur);
}

Resultat Enregistrer(Base& base, qint64 num, const QList<Modification>& modifications) {
  const QHash<QString, QString> types = TypesColonnes(base, QStringLiteral("Societes"));
  QStringList affectations;
  QVariantList valeurs;
  for (const Modification& modification : modifications) {
    const auto type = types.constFind(modification.colonne.toLower());
    // The column name is placed in the SQL text itself, so only a name the table has goes further.
    if (type == types.cend()) continue;
    QString erreur;
    const std::optional<QVariant> valeur =
        ValeurColonne(type.value(), modification.colonne, modification.texte, modification.libelle, &erreur);
    if (!valeur) return {false, erreur, modification.colonne};
    affectations << modification.colonne + QStringLiteral(" = ?");
    valeurs << *valeur;
  }
  // DtMAJ is added in every case, so the SET list is never empty, even without a changed column.
  // The number comes last among the values because its placeholder is in the WHERE.
  affectations << QStringLiteral("DtMAJ = ?");
  valeurs << Horloge::MaintenantTexteBase() << num;
  if (!base.Executer(QStringLiteral("UPDATE Societes SET %1 WHERE Num = ?").arg(affectations.join(QStringLiteral(", "))),
                     valeurs))
    return {false, QStringLiteral("La fiche de la société n'a pas pu être enregistrée : ") + base.DerniereErreur().description,
            QString()};
  // The UPDATE succeeded but matched no row: the company was deleted in the meantime.
  if (base.LignesModifiees() == 0)
    return {false, QStringLiteral("Cette société n'existe plus : la fiche n'a pas pu être enregistrée."), QString()};
  Q_EMIT Notificateur::Instance().SocieteModifiee(int(num));
  return {true, QString(), QString()};
}

QList<QPair<QString, QString>> LiensInternet(Base& base) {
  QList<QPair<QString, QString>> liens;
  Enregistrements lignes = base.OuvrirEnregistrements(QStringLiteral("SELECT TitreLien, Lien FROM Liens"));
  for (; !lignes.EstFin(); lignes.Suivant())
    liens.append({lignes.Texte(QStringLiteral("TitreLien")), lignes.Texte(QStringLiteral("Lien"))});
  lignes.Fermer();
  return liens;
}

Avant AvantDAfficher(Base& base, bool modifiee, qint64 montree, QString* erreur) {
  if (!modifiee || montree <= 0) return Avant::Rien;
  // A company deleted meanwhile (the deletion then asks for -1) has nothing
  // left to save into; a database that cannot be read says nothing of it.
  const ValeurLue existe = base.Valeur(QStringLiteral("SELECT count(*) FROM Societes WHERE Num = ?"), {montree});
  if (existe.Echec()) {
    if (erreur) *erreur = existe.erreur.description;
    return Avant::Garder;
  }
  if (existe.valeur.toInt() == 0) return Avant::Oublier;
  return Avant::Enregistrer;
}

}  // namespace FicheSociete
