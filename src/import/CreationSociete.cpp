#include "import/CreationSociete.h"

#include "core/ContexteEcrans.h"
#include "core/JournalEvenements.h"
#include "core/Base.h"
#include "core/Horloge.h"
#include "core/TraitementChaines.h"
#include "core/Traduction.h"
#include "core/Notificateur.h"

#include <QVariantList>
#include <cmath>

namespace CreationSociete {

namespace {

using TraitementChaines::NormaliserTexte;

QString NomDuContact(const Saisie& s) {
  if (!s.prenom.isEmpty() || !s.nom.isEmpty()) return s.nom;
  const qsizetype arobase = s.email.indexOf(u'@');
  return arobase < 0 ? QString() : NormaliserTexte(s.email.left(arobase));
}

bool AjouterContact(Base& base, const Saisie& s, qint64 numSoc, const QString& maintenant) {
  const bool ecrit =
      base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Telephone, Mobile, Email, Fonction, Remarques, DtMAJ) "
                                   "VALUES (?, ?, ?, ?, '', ?, ?, '', ?)"),
                    {numSoc, s.prenom, NomDuContact(s), s.telephone.left(50), s.email.left(50), s.fonction.left(50), maintenant});
  if (ecrit) Contexte::Processus().contactCourant = base.DernierNum();
  return ecrit;
}

bool Existe(Base& base, const QString& sql, const QString& valeur) {
  Enregistrements lignes = base.OuvrirEnregistrements(sql, {valeur});
  return !lignes.EstFin();
}

}  // namespace

void NormaliserNoms(Saisie& saisie) {
  saisie.nom = saisie.nom.toUpper();
  saisie.prenom = TraitementChaines::NomPropre(saisie.prenom);
}

CodePays RegleDuPays(const QString& cp, const QString& ville, const QString& villeBoite) {
  const auto cle = [](const QString& v) -> QString { return u' ' + NormaliserTexte(v) + u' '; };
  CodePays resultat{cp, QString()};
  if (resultat.cp.size() == 5) resultat.pays = QStringLiteral("FRANCE");
  if (resultat.cp.size() == 4 && QStringLiteral(" ZURICH GENEVE BALE LAUZANNE BERN VERNIER LANCY ").contains(cle(ville))) {
    resultat.cp = QStringLiteral("CH") + resultat.cp;
    resultat.pays = QStringLiteral("SUISSE");
  }
  if (resultat.cp.size() == 4 && QStringLiteral(" LUXEMBOURG ").contains(cle(villeBoite))) {
    resultat.cp = QStringLiteral("LU") + resultat.cp;
    resultat.pays = QStringLiteral("LUXEMBOURG");
  }
  if (resultat.cp.size() == 4 &&
      QStringLiteral(" BRUSSEL BRUXELLES ANVERS BRUGES CHARLEROI LIEGE NAMUR ").contains(cle(ville))) {
    resultat.cp = QStringLiteral("BE") + resultat.cp;
    resultat.pays = QStringLiteral("BELGIQUE");
  }
  return resultat;
}

bool EcrireEvenementCreation(Base& base, qint64 numSoc, const QString& texte, const QString& maintenant) {
  JournalEvenements::Entree entree;
  entree.numSoc = numSoc;
  entree.dateEvenement = maintenant;
  entree.dateCreation = maintenant;
  entree.utilisateur = QStringLiteral("System");
  entree.detail = Traduire(QStringLiteral("Création société par saisie simplifiée :")) + QStringLiteral("\r\n") + texte;
  entree.dtMAJ = maintenant;
  return JournalEvenements::Ajouter(base, entree).has_value();
}

bool AjouterContactSaisi(Base& base, const Saisie& saisie, qint64 numSoc) {
  return AjouterContact(base, saisie, numSoc, Horloge::MaintenantTexteBase());
}

bool Completer(Base& base, const Saisie& s, qint64 numSoc) {
  const QString maintenant = Horloge::MaintenantTexteBase();
  bool contact = true;
  if (!s.email.isEmpty()) {
    if (!Existe(base, QStringLiteral("SELECT Num FROM Contacts WHERE Email = ? LIMIT 1"), s.email))
      contact = AjouterContact(base, s, numSoc, maintenant);
  } else if (!s.nom.isEmpty()) {
    if (!Existe(base, QStringLiteral("SELECT Num FROM Contacts WHERE Nom = ? LIMIT 1"), s.nom))
      contact = AjouterContact(base, s, numSoc, maintenant);
  }
  // Only columns that hold the empty text are filled; NULL stays.
  const bool ecrit = base.Executer(QStringLiteral("UPDATE Societes SET "
                               "Adresse1 = CASE WHEN Adresse1 = '' AND ?1 <> '' THEN ?1 ELSE Adresse1 END, "
                               "Telephone = CASE WHEN Telephone = '' AND ?2 <> '' THEN ?2 ELSE Telephone END, "
                               "CP = CASE WHEN CP = '' AND ?3 <> '' THEN ?3 ELSE CP END, "
                               "Ville = CASE WHEN Ville = '' AND ?4 <> '' THEN ?4 ELSE Ville END, "
                               "DtMAJ = ?5 WHERE Num = ?6"),
                {s.adresse1.left(50), s.telephone.left(15), s.cp.left(7), s.ville.left(30), maintenant, numSoc});
  Q_EMIT Notificateur::Instance().SocieteModifiee(int(numSoc));
  return contact && ecrit;
}

Resultat Creer(Base& base, const Saisie& s, bool depuisNavigateur) {
  const QString maintenant = Horloge::MaintenantTexteBase();
  Resultat resultat;
  Enregistrements memeNom =
      base.OuvrirEnregistrements(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ?"), {s.raisonSociale});
  if (!memeNom.EstFin()) {
    if (!depuisNavigateur) {
      resultat.issue = Issue::Doublon;
      return resultat;
    }
    resultat.issue = Issue::MiseAJour;
    resultat.numSoc = memeNom.Entier(QStringLiteral("Num"));
    memeNom.Fermer();
    Completer(base, s, resultat.numSoc);
    return resultat;
  }
  memeNom.Fermer();
  const QString ville = s.ville.left(30);
  const CodePays pays = RegleDuPays(s.cp.left(7), ville, s.ville);
  const double effectif = TraitementChaines::ValeurEnTete(s.effectif);
  const QVariantList valeurs = {
      NormaliserTexte(s.raisonSociale).left(50),
      NormaliserTexte(s.raisonSociale + u' ' + s.nom + u' ' + s.prenom),
      s.adresse1.left(50),
      s.adresse2.left(50),
      s.telephone.left(15),
      pays.cp,
      ville,
      pays.pays,
      s.email.left(50),
      s.siteWeb,
      s.naf,
      std::isfinite(effectif) && std::abs(effectif) < 9e18 ? QVariant(qint64(std::llround(effectif))) : QVariant(0),
      TraitementChaines::ValeurEnTete(s.ca),
      depuisNavigateur ? QStringLiteral("CAPTURE INTERNET") : QStringLiteral("SAISIE MANUELLE"),
      s.siret,
      s.statutJuridique,
      s.maisonMere,
      QString(s.prenom + u' ' + s.nom).trimmed(),
      Horloge::TexteBase(QDateTime(Horloge::Aujourdhui(), QTime(0, 0))),
      s.free1,
      maintenant,
  };
  if (!base.Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Remarques, Adresse1, Adresse2, Telephone, CP, Ville, Pays, "
                                    "Email, Fax, SiteWeb, APE, Effectif, CA, Categorie, Siret, StatutJuridique, MaisonMere, "
                                    "NomContact, DateCreation, Proprietaire, Free1, Free2, Free3, Free4, DtMAJ) VALUES "
                                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, '', '', '', ?)"),
                     valeurs))
    return resultat;
  resultat.numSoc = base.DernierNum();
  if (!s.email.isEmpty() || !s.nom.isEmpty()) AjouterContact(base, s, resultat.numSoc, maintenant);
  static_cast<void>(EcrireEvenementCreation(base, resultat.numSoc, s.texteAction, maintenant));
  Q_EMIT Notificateur::Instance().SocieteModifiee(int(resultat.numSoc));
  return resultat;
}

}  // namespace CreationSociete
