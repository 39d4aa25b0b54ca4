/*
 * Moves report texts between the Requetes table and the screen's tree. Lire fetches the rows,
 * migrating the base when the first read fails, and Noeuds turns that ordered list into category
 * and report nodes, with Icone judging each text by its wording. Sauver derives the category from
 * the text itself, so a saved report may change group when its text changes.
 */
#include "reporting/Rapports.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/MigrationV3.h"
#include "core/TraitementChaines.h"

namespace Rapports {

namespace {

std::optional<QList<Rapport>> LireRequete(Base& base, const QString& sql) {
  Enregistrements lignes = base.OuvrirEnregistrements(sql);
  // Errors are tested before and after the loop, since a read that breaks off midway could
  // otherwise pass for a shorter list.
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  QList<Rapport> rapports;
  for (; !lignes.EstFin(); lignes.Suivant())
    rapports.append({lignes.Texte(QStringLiteral("NomReq")), lignes.Texte(QStringLiteral("Categorie")),
                     lignes.Texte(QStringLiteral("ContenuReq"))});
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  return rapports;
}

}  // namespace

std::optional<QList<Rapport>> Lire(Base& base) {
  // The patterns of the former screen: like is blind to case here too.
  const std::optional<QList<Rapport>> rapports = LireRequete(
      base, QStringLiteral("SELECT NomReq, Categorie, ContenuReq FROM Requetes WHERE ContenuReq NOT LIKE '%cv%' "
                           "AND ContenuReq NOT LIKE '%ao%' ORDER BY Categorie, NomReq"));
  // An empty list still counts as a successful read; only nullopt leads to the migration.
  if (rapports) return rapports;
  MigrationV3(false);
  // The migration may have closed the shared connection: read on the one
  // OuvrirBase gives now.
  const std::shared_ptr<Base> migree = OuvrirBase();
  if (!migree) return std::nullopt;
  return LireRequete(*migree, QStringLiteral("SELECT NomReq, Categorie, ContenuReq FROM Requetes"));
}

QList<Noeud> Noeuds(const QList<Rapport>& rapports) {
  QList<Noeud> noeuds;
  QString categorie;  // the node the next reports go under
  for (int index = 0; index < rapports.size(); ++index) {
    const Rapport& r = rapports[index];
    // Each category is compared with the previous one only, so rows of one category must come
    // together to share a single node.
    if (r.categorie.compare(categorie, Qt::CaseInsensitive) != 0) {
      categorie = r.categorie;
      if (!categorie.isEmpty())
        noeuds.append({QString(), categorie, categorie, kImageCategorie, kCouleurCategorie, QString()});
    }
    if (categorie.isEmpty()) continue;
    noeuds.append({categorie, u'a' + QString::number(index), r.nom, Icone(r.contenu), -1, r.contenu});
  }
  return noeuds;
}

int Icone(const QString& texte) {
  const QString bas = texte.toLower();
  int icone = bas.contains(u"from societes where") && !bas.contains(u"parametre") ? 3 : 1;
  const QString liste = texte.section(QStringLiteral(" from "), 0, 0);
  const qsizetype virgule = liste.indexOf(u',');
  // Skips the comma and the space after it, leaving what follows the first column: "select Ville,
  // count(*) from Societes" leaves "count(*)", which has no further comma, hence 4. A third column
  // would leave a comma and keep the earlier icon.
  const QString reste = virgule >= 0 ? liste.mid(virgule + 2) : liste.mid(1);
  if (!reste.contains(u',') &&
      (liste.contains(u"count") || liste.contains(u"sum") || liste.contains(u"avg")))
    icone = 4;
  return icone;
}

QString CategorieDuTexte(const QString& texte) {
  const qsizetype from = texte.indexOf(QStringLiteral(" from "));
  // Six characters make up " from ", so suite begins right after it.
  const QString suite = from >= 0 ? texte.mid(from + 6) : texte.mid(5);
  const QString mot = TraitementChaines::NormaliserTexte(suite).section(u' ', 0, 0);
  return TraitementChaines::NomPropre(mot).left(kLongueurCategorie);
}

Sauvegarde Sauver(Base& base, const QString& titre, const QString& texte) {
  if (titre.isEmpty()) return Sauvegarde::TitreVide;
  if (titre.size() > kLongueurTitre) return Sauvegarde::TitreTropLong;
  const ValeurLue num =
      base.Valeur(QStringLiteral("SELECT Num FROM Requetes WHERE NomReq = ? ORDER BY Num LIMIT 1"), {titre});
  // A failed lookup must stop here: taken for an absent title, it could add a second row of the
  // same name.
  if (num.Echec()) return Sauvegarde::Echec;
  // The order follows the placeholders shared by both statements; UPDATE takes Num as a fifth
  // value.
  const QVariantList valeurs{titre, texte, CategorieDuTexte(texte), Horloge::MaintenantTexteBase()};
  const bool ecrit =
      num.Trouvee()
          ? base.Executer(QStringLiteral("UPDATE Requetes SET NomReq = ?, ContenuReq = ?, Categorie = ?, DtMAJ = ? "
                                         "WHERE Num = ?"),
                          valeurs + QVariantList{num.valeur})
          : base.Executer(QStringLiteral("INSERT INTO Requetes (NomReq, ContenuReq, Categorie, DtMAJ, NumDist) "
                                         "VALUES (?, ?, ?, ?, 0)"),
                          valeurs);
  return ecrit ? Sauvegarde::Faite : Sauvegarde::Echec;
}

bool Supprimer(Base& base, const QString& titre) {
  return base.Executer(QStringLiteral("DELETE FROM Requetes WHERE NomReq = ?"), {titre});
}

std::optional<QString> Texte(Base& base, const QString& nom) {
  const ValeurLue texte =
      base.Valeur(QStringLiteral("SELECT ContenuReq FROM Requetes WHERE NomReq = ? ORDER BY Num LIMIT 1"), {nom});
  if (!texte.Trouvee()) return std::nullopt;
  return texte.valeur.toString();
}

}  // namespace Rapports
