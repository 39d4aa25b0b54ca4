/*
 * Holds the decisions behind the deal list's commands, apart from its widgets: which users a menu
 * offers, what a click on a node opens, and when the tree is rebuilt. A click goes through the
 * owner check before the shared screen state is pointed at the new deal.
 */
#include "sales/CommandesAffaires.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Droits.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "sales/AffaireStore.h"
#include "sales/ArbreAffaires.h"

namespace CommandesAffaires {

QList<EntreeUtilisateur> MenuUtilisateurs(const QStringList& utilisateurs, const QString& filtre) {
  QList<EntreeUtilisateur> entrees;
  // Runs one step past the list to add an entry with an empty label. It is hidden, and is the
  // checked one when the filter is empty.
  for (qsizetype i = 0; i <= utilisateurs.size(); ++i) {
    EntreeUtilisateur entree;
    entree.libelle = i < utilisateurs.size() ? utilisateurs[i] : QString();
    entree.visible = !entree.libelle.trimmed().isEmpty() && !entree.libelle.startsWith(u"Sys");
    entree.coche = entree.libelle == filtre;
    entrees << entree;
  }
  return entrees;
}

bool MenuUtilisateursDisponible() { return Habilitation(Droit::ConsultationAutrui); }

// Excludes the exact name "Systeme", whereas the menu hides each name starting with "Sys".
QStringList UtilisateursSuivi(const QStringList& utilisateurs) {
  QStringList liste;
  for (const QString& u : utilisateurs)
    if (u != u"Systeme" && !u.trimmed().isEmpty()) liste << u;
  return liste;
}

QPoint PositionMenu(int gaucheImage) { return {gaucheImage + 50, 720}; }

ReponseClic CliquerNoeud(Base& base, FormAffairesEtat& etat, const QString& cle, const QString& texteParent,
                         bool clicDroit) {
  ReponseClic reponse;
  if (cle == ArbreAffaires::kCleDetection) {
    reponse.clic = Clic::Detection;
    return reponse;
  }
  const std::optional<qint64> numSoc = ArbreAffaires::NumeroAffaire(cle);
  // A key without a deal number leaves the answer at its defaults and the shown deal unchanged.
  if (!numSoc) return reponse;
  const ValeurLue proprietaire =
      base.Valeur(QStringLiteral("SELECT Proprietaire FROM Societes WHERE Num = ?"), {*numSoc});
  const QString owner = proprietaire.valeur.toString();
  const bool admis = owner == Principale::Utilisateur() || owner.isEmpty() || owner == u"Tous" ||
                     Habilitation(Droit::ConsultationAutrui);
  if (!admis) {
    // The shown deal stays, with its company and its start date.
    AfficherMessage(kTexteRefus, 0);
    reponse.clic = Clic::Refuse;
    return reponse;
  }
  // Assigned after the refusal above, so a refused click leaves the state on the deal already
  // shown.
  etat.NumSoc = *numSoc;
  reponse.clic = Clic::Affaire;
  reponse.numSoc = *numSoc;
  reponse.menuActif = texteParent != ArbreAffaires::kRacineSuivies;
  reponse.menuDeal = clicDroit;
  return reponse;
}

// Saves pending changes through the same state that CliquerNoeud repoints, so it has to come
// before the click is handled.
bool Appuyer(Base& base, FormAffairesEtat& etat, Qt::MouseButton bouton) {
  (void)AffaireStore::EnregistrerSiModifiee(base, etat);
  return bouton == Qt::RightButton;
}

// From 15 June, 120 days back falls in February; the last seven characters keep month and year,
// giving the first of February.
QString DateReinitialisation(const QDate& aujourdhui) {
  return QStringLiteral("01/") + aujourdhui.addDays(-120).toString(QStringLiteral("dd/MM/yyyy")).right(7);
}

bool DateSaisieComplete(const QString& texte) {
  // The length test rejects a date still being typed, even one that could already be parsed.
  if (texte.size() != 10) return false;
  const std::optional<QDateTime> date = Dates::LireDate(texte);
  return date && date->date().isValid();
}

// A request arriving during a rebuild is noted and answered false; the running call then rebuilds
// once more, however many came in. The flag is cleared before each rebuild, so a request made
// during it is not lost.
bool Reconstruction::Demander() {
  if (m_enCours) {
    m_enAttente = true;
    return false;
  }
  m_enCours = true;
  do {
    m_enAttente = false;
    m_reconstruire();
  } while (m_enAttente);
  m_enCours = false;
  return true;
}

}  // namespace CommandesAffaires
