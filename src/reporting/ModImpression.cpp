/*
 * Builds the pages about query results and companies, and shows them. The two ImprimerResultat
 * functions differ only in where their rows come from: each gives Publier a function that makes
 * the page, and Publier does the rest, from the translated title to the preview. The company list
 * and the dossier go through those steps themselves, because they must check their reads before
 * writing. A connection or query error in a result page becomes text in the page, whereas in the
 * other two a failed connection or company query gives a message box and no page.
 */
#include "reporting/ModImpression.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/MessageBox.h"
#include "core/PageImprimee.h"
#include "core/RequeteUtilisateur.h"
#include "core/Principale.h"
#include "core/SocietesVisibles.h"
#include "core/Traduction.h"
#include "events/ModEvenements.h"
#include "reporting/ActionsCochees.h"
#include "reporting/FichierImpression.h"
#include "reporting/PageResultat.h"
#include "reporting/PagesSocietes.h"

#include <QSet>
#include <functional>

namespace {

// The source of a connection that could not be opened.
class SourceSansBase : public SourceResultat {
 public:
  // A non-empty error makes PageResultat write that line alone and return before it asks for
  // columns or rows, so the two methods below need no real content.
  QString Erreur() const override { return QStringLiteral("La base de données n'est pas accessible."); }
  const QList<ColonneResultat>& Colonnes() const override { return m_colonnes; }
  bool Suivante(QVariantList&) override { return false; }

 private:
  QList<ColonneResultat> m_colonnes;
};

// When the title does not match, ligneMontree stays empty and PageResultat shows every row.
OptionsResultat OptionsDuTitre(const QString& titre) {
  OptionsResultat options{ContextePage::Courant(), {}};
  if (titre.contains(QStringLiteral("Nombre d'actions"))) {
    const QStringList cochees = ActionsCochees::Lire();
    const QSet<QString> types(cochees.cbegin(), cochees.cend());
    // The set is captured by value because the function is called after this one has returned. A
    // hidden row still counts in the page's number of occurrences, and an empty set hides them
    // all.
    options.ligneMontree = [types](const QString& detail) { return types.contains(TypeEvenement(detail)); };
  }
  return options;
}

// A caller that leaves echec out cannot tell a failed query from one without rows.
Rangees Lire(Base& base, const QString& sql, const QVariantList& parametres, bool* echec = nullptr) {
  Enregistrements resultat = base.OuvrirEnregistrements(sql, parametres);
  if (echec) *echec = resultat.Erreur().EstErreur();
  return LireRangees(resultat);
}

// The page of the source under the translated title, written and shown
// unless the title holds "REPORTING"; the page's path, empty when none was
// written.
QString Publier(const QString& titreDonne, const std::function<QByteArray(const QString& titre)>& ecrire) {
  // Translated once, so that the page and the "REPORTING" test below use the same text.
  const QString titre = Traduire(titreDonne);
  const QString chemin = FichierImpression::Preparer();
  if (chemin.isEmpty()) {
    AfficherMessage(PageImprimee::kMessageConstitution, 0);
    return QString();
  }
  // The page is made only now that there is a path, so no query runs for a file that could not be
  // written.
  if (!FichierImpression::Ecrire(chemin, ecrire(titre))) return QString();
  if (!titre.toUpper().contains(QStringLiteral("REPORTING")))
    FichierImpression::Montrer(chemin, FichierImpression::Attente::Signalee);
  return chemin;
}

}  // namespace

QString ImprimerResultat(const QString& titreDonne, const QString& requete, const QVariantList& parametres) {
  // Capturing by reference is enough: Publier calls the function before it returns.
  return Publier(titreDonne, [&](const QString& titre) {
    if (std::shared_ptr<Base> base = OuvrirBase()) {
      // The restriction stands while the query is read, and goes before the
      // page is shown.
      const SocietesVisibles restriction(*base);
      // Declared last, so destroyed first: the source goes before the restriction, and both before
      // the connection they use.
      SourceRequete source(*base, requete, parametres);
      return PageResultat(titre, source, OptionsDuTitre(titre));
    }
    SourceSansBase source;
    return PageResultat(titre, source, OptionsDuTitre(titre));
  });
}

QString ImprimerResultat(const QString& titreDonne, const ResultatRequete& resultat) {
  return Publier(titreDonne, [&](const QString& titre) {
    // The message is passed only for a failed run; a non-empty one would replace the whole table
    // with that line.
    SourceLignes source(resultat.colonnes, resultat.lignes, resultat.Reussie() ? QString() : resultat.message);
    return PageResultat(titre, source, OptionsDuTitre(titre));
  });
}

bool ImprimerListeSocietes(const QString& titre, const QString& clause) {
  const QString chemin = PageImprimee::ChoisirFichier();
  // No connection is opened without a path, so the single test of base covers both failures.
  std::shared_ptr<Base> base = chemin.isEmpty() ? nullptr : OuvrirBase();
  if (!base) {
    AfficherMessage(PageImprimee::kMessageConstitution, 0);
    return false;
  }
  const SelectionSocietes selection = SelectionListeSocietes(clause);
  bool echec = false;
  const Rangees societes = Lire(*base, selection.sql, selection.parametres, &echec);
  // A failed read stops here before the file is touched.
  if (echec || !PageImprimee::Ecrire(chemin, PageListeSocietes(titre, societes, ContextePage::Courant()))) {
    AfficherMessage(PageImprimee::kMessageConstitution, 0);
    return false;
  }
  return FichierImpression::Montrer(chemin, FichierImpression::Attente::Signalee);
}

bool ImprimerDossierSociete(int numSoc) {
  const QString chemin = FichierImpression::Preparer();
  std::shared_ptr<Base> base = chemin.isEmpty() ? nullptr : OuvrirBase();
  bool echec = false;
  // Stays empty both without a connection and for an unknown number; the next test stops only the
  // first case and a failed query.
  const Rangees societes =
      base ? Lire(*base, QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {numSoc}, &echec) : Rangees();
  if (!base || echec) {
    AfficherMessage(PageImprimee::kMessageConstitution, 0);
    return false;
  }
  // Remains without lines for an unknown company, and is still written and shown.
  QStringList page;
  if (!societes.isEmpty()) {
    DossierSociete dossier;
    dossier.societe = societes.first();
    dossier.contacts = Lire(*base, QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ?"), {numSoc});
    dossier.finances = Lire(*base, QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ?"), {numSoc});
    dossier.evenements =
        Lire(*base, QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? ORDER BY DateEvenement"), {numSoc});
    // Six labels, LibelleFree0 to LibelleFree5, added in order so that position n holds label n.
    for (int n = 0; n < 6; ++n) dossier.libellesLibres << Principale::Texte(QStringLiteral("LibelleFree%1").arg(n));
    dossier.raisonSocialeFirme = Principale::Texte(QStringLiteral("RaisonSociale"));
    page = PageDossierSociete(dossier, ContextePage::Courant());
  }
  if (!FichierImpression::Ecrire(chemin, page)) return false;
  return FichierImpression::Montrer(chemin, FichierImpression::Attente::Signalee);
}
