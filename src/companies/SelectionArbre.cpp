/*
 * Turns mouse presses and clicks on the company tree into a multi-selection and into actions on
 * the screen. The press handler runs first and leaves behind the right-button flag, the selection
 * text and the index of the last node, which the click handler and later presses read. The
 * selection is a string of company numbers, each followed by a blank, with the background colour
 * of the leaves as its visible side. The click handler tries its cases in order and the first that
 * fits ends it.
 */
#include "companies/SelectionArbre.h"

#include "mail/NomsMail.h"
#include "companies/FormProspect.h"
#include "companies/MenusCarte.h"
#include "companies/MenusListe.h"
#include "companies/NomsSocietes.h"
#include "companies/RechercheListe.h"
#include "companies/RechercheSocietes.h"
#include "companies/ReglesListe.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Importations.h"
#include "core/OutilsFenetres.h"
#include "platform/Twips.h"
#include "sales/NomsVentes.h"
#include "shell/NomsShell.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidget>
#include <memory>

namespace {

// In twips, converted before use; negative, so the frame's top goes above that of its parent.
constexpr int kHautFrameFermee = -2000;

// The hourglass on the tree for as long as it is held, unless the tree has
// gone meanwhile.
class SablierArbre {
 public:
  explicit SablierArbre(QWidget* arbre) : m_arbre(arbre) {
    if (m_arbre) m_arbre->setCursor(Qt::WaitCursor);
  }
  ~SablierArbre() {
    if (m_arbre) m_arbre->unsetCursor();
  }
  SablierArbre(const SablierArbre&) = delete;
  SablierArbre& operator=(const SablierArbre&) = delete;

 private:
  QPointer<QWidget> m_arbre;
};

}  // namespace

// The sum is compared whole by Liste_MouseDown: Ctrl and Shift together give 3, which is neither
// kControle nor kMajuscule, so that press adds nothing.
int SelectionArbre::EtatTouches(Qt::KeyboardModifiers touches) {
  int shift = 0;
  if (touches & Qt::ShiftModifier) shift |= kMajuscule;
  if (touches & Qt::ControlModifier) shift |= kControle;
  if (touches & Qt::AltModifier) shift |= 4;
  return shift;
}

// For "s12 34" the first character is dropped, then "12" is cut at the blank and read. The letter
// itself is not checked: "i12" gives 12 too, so a caller that needs a company key must test the
// prefix.
qint64 SelectionArbre::SocieteDeCle(const QString& cle) {
  if (cle.size() < 2) return 0;
  bool ok = false;
  const qint64 num = cle.mid(1).section(u' ', 0, 0).toLongLong(&ok);
  return ok && num > 0 ? num : 0;
}

// The blank tells a contact leaf ("s12 34") from a company leaf ("s12").
bool SelectionArbre::EstFeuilleSociete(const QTreeWidgetItem& noeud) {
  const QString cle = ArbreSocietes::Cle(noeud);
  return noeud.childCount() == 0 && cle.startsWith(u's') && !cle.contains(u' ') && SocieteDeCle(cle) > 0;
}

// The pointer is compared, never dereferenced, so a null from a failed key lookup can be passed
// in. The index holds only while the tree's order stays the same.
int SelectionArbre::IndexDe(const QTreeWidgetItem* noeud) const {
  const auto& ordre = m_ecran.Arbre().Ordre();
  const auto trouve = std::find(ordre.begin(), ordre.end(), noeud);
  return trouve == ordre.end() ? -1 : int(trouve - ordre.begin());
}

// Text and colour change together: with "12 " selected, adding leaf s34 gives "12 34 ".
void SelectionArbre::Ajouter(QTreeWidgetItem& noeud) {
  m_ecran.DefinirSelectionMultiple(m_ecran.SelectionMultiple() +
                                   QString::number(SocieteDeCle(ArbreSocietes::Cle(noeud))) + u' ');
  ArbreSocietes::DefinirCouleurFond(noeud, kFondSelection);
}

void SelectionArbre::Blanchir() {
  for (QTreeWidgetItem* noeud : m_ecran.Arbre().Ordre()) ArbreSocietes::DefinirCouleurFond(*noeud, kFondNormal);
}

void SelectionArbre::Liste_MouseDown(Qt::MouseButton bouton, int shift, const QPoint& position) {
  Fenetres::Decharger(NomsShell::FormAccueil::Nom);
  m_ecran.DefinirClicDroit(bouton == Qt::RightButton);
  // Saved at the press, because the click that follows may show another company in the card.
  if (bouton == Qt::LeftButton && m_ecran.CarteModifiee()) m_ecran.EnregistrerCarte();
  if (m_ecran.ModeListe() == ReglesListe::ParContact) return;

  QTreeWidgetItem* noeud = m_ecran.Liste()->itemAt(position);
  if (shift == 0) {
    m_ecran.Recherches().Recherche_GotFocus();
    m_ecran.OublierCartesContact();
    if (auto* boutons = m_ecran.findChild<QFrame*>(QStringLiteral("FrameBoutons")))
      boutons->move(boutons->x(), Twips::VersPixels(kHautFrameFermee));
    // A right press leaves the selection and its colours as they are.
    if (bouton == Qt::LeftButton) {
      m_ecran.DefinirSelectionMultiple(QString());
      Blanchir();
      if (noeud) m_dernierNoeud = IndexDe(noeud);
    }
    return;
  }
  if (!noeud || !EstFeuilleSociete(*noeud)) return;
  if (shift == kControle)
    AjouterControle(*noeud);
  else if (shift == kMajuscule)
    AjouterPlage(*noeud);
}

void SelectionArbre::AjouterControle(QTreeWidgetItem& noeud) {
  // The first Ctrl press also takes in the company already on the card: with 12 shown, Ctrl on
  // leaf 34 gives "12 34 ".
  if (m_ecran.SelectionMultiple().isEmpty()) {
    const auto& ordre = m_ecran.Arbre().Ordre();
    if (QTreeWidgetItem* affichee = m_ecran.Arbre().Noeud(ReglesListe::CleSociete(m_ecran.Num().toLongLong()));
        affichee && EstFeuilleSociete(*affichee)) {
      Ajouter(*affichee);
    } else if (SocieteDeCle(QStringLiteral("s") + m_ecran.Num()) > 0) {
      // The card's company has no leaf to colour, so only its number is kept.
      m_ecran.DefinirSelectionMultiple(m_ecran.Num().trimmed() + u' ');
    }
    // The index may date from a longer order, hence the bounds test. Only the colour is set here;
    // no number is added.
    if (m_dernierNoeud >= 0 && m_dernierNoeud < int(ordre.size()) && EstFeuilleSociete(*ordre[m_dernierNoeud]))
      ArbreSocietes::DefinirCouleurFond(*ordre[m_dernierNoeud], kFondSelection);
  }
  Ajouter(noeud);
}

// From the leaf of the card's company, or else from the node last clicked,
// to the clicked leaf, both included, in the tree's order.
void SelectionArbre::AjouterPlage(QTreeWidgetItem& noeud) {
  const auto& ordre = m_ecran.Arbre().Ordre();
  // The card's leaf first: finding it may make the leaves of its group.
  int debut = IndexDe(m_ecran.Arbre().Noeud(QStringLiteral("s") + m_ecran.Num().trimmed()));
  // Computed after the lookup above, since leaves made by it would shift an index taken earlier.
  const int fin = IndexDe(&noeud);
  // Without a usable card leaf the range starts at the last node, if its index still fits; failing
  // that, it shrinks to the clicked leaf.
  if (debut < 0 || m_ecran.Num().trimmed().isEmpty()) debut = m_dernierNoeud < int(ordre.size()) ? m_dernierNoeud : -1;
  if (debut < 0) debut = fin;
  // The range may run upwards: from 9 to 5 it covers 5 to 9. Groups and contact leaves in between
  // are skipped.
  for (int i = std::min(debut, fin); i <= std::max(debut, fin); ++i) {
    if (EstFeuilleSociete(*ordre[i])) Ajouter(*ordre[i]);
  }
}

void SelectionArbre::Liste_NodeClick(QTreeWidgetItem* noeud) {
  if (!noeud) return;
  if (!m_ecran.ClicDroit()) Fenetres::Decharger(NomsVentes::FormDetailFinance::Nom);
  m_ecran.DefinirClicEnCours(true);
  const QString cle = ArbreSocietes::Cle(*noeud);
  const QString texte = noeud->text(0);
  // Clears the flag on every return path below.
  const auto fin = qScopeGuard([this] { m_ecran.DefinirClicEnCours(false); });

  if (texte == ReglesListe::kContactsPrives && !m_ecran.Arbre().AEnfants(*noeud)) {
    m_ecran.DefinirGroupeOuvert(texte);
    m_ecran.InitListe();
    return;
  }
  if (cle == u"rech") {
    // The hourglass stays on the tree until the register has answered: the
    // answer's handler holds it, and drops it once called or given up.
    auto sablier = std::make_shared<SablierArbre>(m_ecran.Liste());
    // The answer may come after the screen has closed; the guarded pointer is then null and the
    // results are dropped.
    QPointer<FormProspect> ecran(&m_ecran);
    Importations::RechercherSocieteInternet(m_ecran.Recherche()->text(),
                                            [ecran, sablier](const Importations::ReponseRegistre& reponse) {
                                              if (ecran) RechercheSocietes::AjouterResultatsInternet(ecran->Arbre(), reponse);
                                            });
    return;
  }
  if (cle.startsWith(u'i') || cle.startsWith(u'j')) {
    if (Arbres::CouleurTexte(*noeud) < 0) {
      Fenetres::Sablier sablier(*m_ecran.Liste());
      Importations::AfficherRenseignementsJuridiques(int(ReglesListe::NombreEnTete(QStringView(cle).mid(1))), texte);
    }
    return;
  }
  if (texte.endsWith(QStringLiteral("Contacts")) && ReglesListe::NombreEnTete(texte) > 0) {
    if (QTreeWidgetItem* groupe = noeud->parent()) {
      m_ecran.DefinirGroupeOuvert(groupe->text(0));
      m_ecran.InitListe();
      m_ecran.Arbre().Deplier(m_ecran.GroupeOuvert());
    }
    FinCommune();
    return;
  }
  if (ReglesListe::NombreEnTete(QStringView(cle).mid(1)) > 0 && !m_ecran.Arbre().AEnfants(*noeud)) {
    // A contact leaf comes here as well: "s12 34" shows company 12.
    if (const qint64 num = SocieteDeCle(cle); num > 0) {
      // The display may rebuild the tree: the node is known by its index.
      m_dernierNoeud = IndexDe(noeud);
      m_ecran.AfficherItem(int(num));
    }
    FinCommune();
    return;
  }
  if (m_ecran.ClicDroit()) {
    m_ecran.DefinirNodeSel(texte);
    if (QMenu* menu = MenusCarte::MenuCategorie(m_ecran)) menu->popup(QCursor::pos());
    // popup() returns at once, so the flag is cleared while the menu is still open.
    m_ecran.DefinirClicDroit(false);
    FinCommune();
    return;
  }
  if (m_ecran.Arbre().AEnfants(*noeud)) {
    noeud->setExpanded(!noeud->isExpanded());
  } else {
    // A childless node without a number in its key is looked up by its text as a company name. If
    // nothing is found, the screen keeps its number and the current company is shown again.
    if (std::shared_ptr<Base> base = OuvrirBase()) {
      const QVariant num = base->Valeur(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ?"), {texte}).valeur;
      if (num.isValid() && !num.isNull()) m_ecran.DefinirNum(num.toString());
    }
    if (const qint64 num = m_ecran.Num().trimmed().toLongLong(); num > 0) m_ecran.AfficherItem(int(num));
  }
  FinCommune();
}

void SelectionArbre::FinCommune() {
  Fenetres::Decharger(NomsSocietes::FormContact::Nom);
  Fenetres::Decharger(NomsMail::FormEnvoiSMS::Nom);
}
