/*
 * Lists the financial documents as a tree, shows the chosen one merged into its template, and
 * offers the actions on it: print, Word, PDF, e-mail, letters, editing. The filter boxes are
 * gathered by Filtres, read and grouped through ListeFinance, and put on screen by Remplir, whose
 * result also feeds the CSV export and the list print. A click in the tree runs AfficherItem,
 * which fills the right panel and m_myTx, then AfficherSociete, then the age cursor; that order
 * matters because the later steps read boxes the first one fills. The hidden boxes m_num and
 * m_numSoc hold the current document and company, and the output actions read them together with
 * m_myTx and m_cache. The template menus are loaded at their first opening.
 */
#include "sales/FormFinance.h"

#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Bureautique.h"
#include "core/Chemins.h"
#include "core/SortiesTx.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "mail/NomsMail.h"
#include "sales/SortiesFinance.h"
#include "templates/NomsModeles.h"
#include "core/Droits.h"
#include "core/ExportCSV.h"
#include "core/Fenetres.h"
#include "core/FusionDocuments.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "platform/Twips.h"
#include "core/Impressions.h"
#include "sales/NomsVentes.h"

#include <QApplication>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// From 151 nodes on, Remplir leaves the groups folded; a list of 150 still opens unfolded.
constexpr int kNoeudsReplies = 151;
const QColor kFondPages(224, 234, 255);

// The parent owns the button. The object name matters beyond styling: ChargerMenusModeles finds
// "ToolCV_1" and "ToolCV_6" again by name, so renaming a button there silently drops its wait
// cursor.
QToolButton* Bouton(QWidget* parent, const QString& nom, const QString& texte, const QString& bulle = QString()) {
  auto* b = new QToolButton(parent);
  b->setObjectName(nom);
  b->setText(texte);
  if (!bulle.isEmpty()) b->setToolTip(bulle);
  return b;
}

// Boxes are editable unless lectureSeule is passed; a read-only box can still be changed by
// setText and still emits textChanged, which the state colouring relies on.
QLineEdit* Boite(QWidget* parent, const QString& nom, bool lectureSeule = false) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(nom);
  b->setReadOnly(lectureSeule);
  return b;
}

QLabel* Etiquette(QWidget* parent, const QString& nom, const QString& texte = QString()) {
  auto* l = new QLabel(texte, parent);
  l->setObjectName(nom);
  return l;
}

// Sets two palette roles because labels draw with WindowText while line edits and lists draw with
// Text; one call then suits the mixed widgets Eclaircir hands over.
void Colorer(QWidget* w, const QColor& couleur) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, couleur);
  p.setColor(QPalette::WindowText, couleur);
  w->setPalette(p);
}

// The amount pattern of the process, set at start-up; made here when the
// screen opens first.
void PreparerFormatMontant() {
  // A format that is already set is kept. Otherwise FinDeci gives the number of zeros after the
  // point: 2 makes "0.00", and a negative value is brought back to 0, which leaves "0.".
  if (Principale::FormatMontant.isEmpty())
    Principale::FormatMontant = QStringLiteral("0.") + QString(qMax(Principale::FinDeci, 0), u'0');
}

}  // namespace

// The three panes are built first, since the opening steps write into their boxes. Nothing may
// read m_dateDeb, m_filtreUtil or m_num before the builders have run.
FormFinance::FormFinance(QWidget* parent) : QWidget(parent) {
  setObjectName(NomsVentes::FormFinance::Nom);
  setWindowTitle(QStringLiteral("Eléments financiers"));
  auto* disposition = new QHBoxLayout(this);
  disposition->setContentsMargins(2, 2, 2, 2);
  disposition->addWidget(ConstruireGauche());
  disposition->addWidget(ConstruireMilieu(), 1);
  disposition->addWidget(ConstruireDroite());

  // Opening: the blank page, this year's start, the user filter the rights give.
  ViderApercu();
  // The date is written before its signal is connected, so this setText does not load the list;
  // the explicit ChargerListe below does it once, when the user filter is in place too.
  m_dateDeb->setText(QStringLiteral("01/01/") + QString::number(Horloge::Aujourdhui().year()));
  m_filtreUtil->setText(ListeFinance::FiltreUtilInitial(Habilitation(Droit::ConsultationAutrui), Principale::Utilisateur()));
  connect(m_dateDeb, &QLineEdit::textChanged, this, &FormFinance::DateDeb_Change);
  ChargerListe();
  resize(Twips::VersPixels(22000), Twips::VersPixels(13000));
}

// Builds the filters, the tree, the totals and the state menu. The signals are connected at the
// end, once the widgets they concern exist.
QWidget* FormFinance::ConstruireGauche() {
  auto* cadre = new QWidget(this);
  cadre->setObjectName(QStringLiteral("NouveauCadre1"));
  cadre->setFixedWidth(Twips::VersPixels(5800));
  auto* v = new QVBoxLayout(cadre);
  v->setContentsMargins(0, 0, 0, 0);
  auto* titre = Etiquette(cadre, QStringLiteral("Titre"), QStringLiteral("Eléments financiers"));
  QFont gras = titre->font();
  gras.setBold(true);
  gras.setPointSizeF(gras.pointSizeF() * 1.3);
  titre->setFont(gras);
  v->addWidget(titre);

  auto* filtres = new QGridLayout;
  filtres->addWidget(new QLabel(QStringLiteral("Depuis le"), cadre), 0, 0);
  m_dateDeb = Boite(cadre, QStringLiteral("DateDeb"));
  // Wide enough for a ten-character date with one digit to spare, measured in the box's own font,
  // so the width follows the font in use.
  m_dateDeb->setFixedWidth(m_dateDeb->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
  filtres->addWidget(m_dateDeb, 0, 1);
  m_filtreUtil = Boite(cadre, QStringLiteral("FiltreUtil"));
  auto* image7 = Bouton(cadre, QStringLiteral("Image7"), QStringLiteral("▾"));
  auto* util = new QHBoxLayout;
  util->addWidget(m_filtreUtil);
  util->addWidget(image7);
  filtres->addLayout(util, 0, 2);
  m_recherche = Boite(cadre, QStringLiteral("Recherche"));
  m_recherche->setPlaceholderText(QStringLiteral("Rechercher"));
  filtres->addWidget(m_recherche, 1, 0, 1, 3);
  auto* outils = new QHBoxLayout;
  auto* loupe = Bouton(cadre, QStringLiteral("Loupe"), QStringLiteral("Chercher"));
  auto* reinitialiser = Bouton(cadre, QStringLiteral("Reinitialiser"), QStringLiteral("↺"),
                               QStringLiteral("Réinitialiser et actualiser la liste"));
  auto* menuListe = Bouton(cadre, QStringLiteral("ImageMenuListe_0"), QStringLiteral("Etats"));
  auto* tout = Bouton(cadre, QStringLiteral("ImageMenuListe_3"), QStringLiteral("±"));
  auto* export_ = Bouton(cadre, QStringLiteral("ExportExcel"), QStringLiteral("CSV"), QStringLiteral("Exporter la liste en cours"));
  auto* imprimer = Bouton(cadre, QStringLiteral("ImprimerListe"), QStringLiteral("Imprimer"),
                          QStringLiteral("Imprimer la liste en cours"));
  for (QToolButton* b : {loupe, reinitialiser, menuListe, tout, export_, imprimer}) outils->addWidget(b);
  outils->addStretch(1);
  filtres->addLayout(outils, 2, 0, 1, 3);
  v->addLayout(filtres);

  m_listeFin = new QTreeWidget(cadre);
  m_listeFin->setObjectName(QStringLiteral("ListeFin"));
  m_listeFin->setHeaderHidden(true);
  m_listeFin->setRootIsDecorated(true);
  m_listeFin->setIndentation(Twips::VersPixels(200));
  const QFont fixe(QStringLiteral("Lucida Sans Typewriter"));
  QFont fixeTaille = fixe;
  fixeTaille.setStyleHint(QFont::TypeWriter);
  m_listeFin->setFont(fixeTaille);
  v->addWidget(m_listeFin, 1);
  m_listeTotaux = new QListWidget(cadre);
  m_listeTotaux->setObjectName(QStringLiteral("ListeTotaux"));
  m_listeTotaux->setFont(fixeTaille);
  v->addWidget(m_listeTotaux);
  m_nbOcc = Etiquette(cadre, QStringLiteral("NbOcc"));
  v->addWidget(m_nbOcc);

  // Kept out of the layout on purpose: this list floats over the pane, and Image7_Click gives it
  // its place under the user box. The event filter hides it when it loses the focus.
  m_listeUtil = new QListWidget(cadre);
  m_listeUtil->setObjectName(QStringLiteral("ListeUtil"));
  m_listeUtil->hide();
  m_listeUtil->installEventFilter(this);

  m_menuEtat = new QMenu(this);
  m_menuEtat->setObjectName(QStringLiteral("MenuFiltre"));
  // An index without a condition becomes a separator, but the numbering goes on. MenuEtat_Click
  // therefore receives the index ListeFinance knows, not the position among the clickable entries.
  for (int i = 0; i < ListeFinance::kNombreFiltresEtat; ++i) {
    if (!ListeFinance::ConditionFiltreEtat(i)) {
      m_menuEtat->addSeparator();
      continue;
    }
    QAction* a = m_menuEtat->addAction(ListeFinance::LibelleFiltreEtat(i));
    a->setObjectName(QStringLiteral("MenuEtat_%1").arg(i));
    connect(a, &QAction::triggered, this, [this, i] { MenuEtat_Click(i); });
  }

  connect(m_listeFin, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { ListeFin_NodeClick(n); });
  connect(image7, &QToolButton::clicked, this, &FormFinance::Image7_Click);
  connect(m_listeUtil, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { ListeUtil_Click(i->text()); });
  connect(loupe, &QToolButton::clicked, this, &FormFinance::ChargerListe);
  connect(m_recherche, &QLineEdit::returnPressed, this, &FormFinance::ChargerListe);
  connect(reinitialiser, &QToolButton::clicked, this, &FormFinance::Reinitialiser_Click);
  connect(menuListe, &QToolButton::clicked, this, [this] { ImageMenuListe_Click(0); });
  connect(tout, &QToolButton::clicked, this, [this] { ImageMenuListe_Click(3); });
  connect(export_, &QToolButton::clicked, this, &FormFinance::ExportExcel_Click);
  connect(imprimer, &QToolButton::clicked, this, &FormFinance::ImprimerListe_Click);
  return cadre;
}

// Builds the toolbar and the preview. The browser displays the document held by m_myTx itself, so
// whatever is loaded there is what the user sees and what the output actions write.
QWidget* FormFinance::ConstruireMilieu() {
  auto* cadre = new QWidget(this);
  cadre->setObjectName(QStringLiteral("CadreBlanc1"));
  auto* v = new QVBoxLayout(cadre);
  v->setContentsMargins(0, 0, 0, 0);
  m_apercu = new QTextBrowser(cadre);
  m_apercu->setObjectName(QStringLiteral("MyTX"));
  m_apercu->setDocument(m_myTx.Document());
  QPalette p = m_apercu->palette();
  p.setColor(QPalette::Window, kFondPages);
  m_apercu->setPalette(p);
  m_apercu->setStyleSheet(QStringLiteral("QTextBrowser#MyTX { background: white; border: 12px solid rgb(224,234,255); }"));
  // Called before the preview joins the column, which is what puts the toolbar above it.
  ConstruireOutils(v, cadre);
  v->addWidget(m_apercu, 1);
  // A hidden widget that carries the name "WebBrowser1"; ViderApercu looks it up by that name and
  // writes its "Adresse" property.
  auto* web = new QWidget(cadre);
  web->setObjectName(QStringLiteral("WebBrowser1"));
  web->hide();
  m_frame3 = new QWidget(cadre);
  m_frame3->setObjectName(QStringLiteral("Frame3"));
  m_frame3->hide();
  return cadre;
}

// Builds the panel of the document and its company, the list of the company's other documents and
// the age cursor.
QWidget* FormFinance::ConstruireDroite() {
  auto* cadre = new QWidget(this);
  cadre->setObjectName(QStringLiteral("NouveauCadre2"));
  cadre->setFixedWidth(Twips::VersPixels(4200));
  auto* v = new QVBoxLayout(cadre);
  v->setContentsMargins(0, 0, 0, 0);
  // These two hidden boxes are working state rather than display: they keep the numbers of the
  // document and the company as text, and the click handlers convert them back. An empty box
  // converts to 0, which the handlers that test it treat as nothing shown.
  m_num = Boite(cadre, QStringLiteral("Num"));
  m_num->hide();
  m_numSoc = Boite(cadre, QStringLiteral("NumSoc"));
  m_numSoc->hide();
  v->addWidget(Etiquette(cadre, QStringLiteral("Label3_0"), QStringLiteral("Destinataire")));
  m_raisonSociale = Etiquette(cadre, QStringLiteral("RaisonSociale"));
  QFont gras = m_raisonSociale->font();
  gras.setBold(true);
  m_raisonSociale->setFont(gras);
  m_nomContact = Etiquette(cadre, QStringLiteral("NomContact"));
  m_adresse = Etiquette(cadre, QStringLiteral("Adresse"));
  m_cpVille = Etiquette(cadre, QStringLiteral("CPVille"));
  for (QLabel* l : {m_raisonSociale, m_nomContact, m_adresse, m_cpVille}) v->addWidget(l);
  // The panel's links: the company, its contact, a new document for it.
  m_nouveauProspect = Etiquette(cadre, QStringLiteral("NouveauProspect"), QStringLiteral("Nouveau"));
  v->addWidget(m_nouveauProspect);
  // Labels have no click signal, so eventFilter turns the release of the left button on these
  // three into a call of their click method.
  for (QLabel* lien : {m_raisonSociale, m_nomContact, m_nouveauProspect}) {
    lien->setCursor(Qt::PointingHandCursor);
    lien->installEventFilter(this);
  }
  // Hidden too: AfficherSociete fills it and the two mail actions read it to build the recipient.
  m_email = Boite(cadre, QStringLiteral("Email"), true);
  m_email->hide();
  m_dateCreation = Boite(cadre, QStringLiteral("DateCreation"), true);
  m_utilisateur = Boite(cadre, QStringLiteral("Utilisateur"), true);
  m_conditions = Boite(cadre, QStringLiteral("Conditions"), true);
  m_total = Boite(cadre, QStringLiteral("Total"), true);
  m_etat = Boite(cadre, QStringLiteral("Etat"), true);
  for (QLineEdit* b : {m_dateCreation, m_utilisateur, m_conditions, m_total, m_etat}) v->addWidget(b);
  v->addWidget(Etiquette(cadre, QStringLiteral("Label3_1"), QStringLiteral("Autres éléments financiers")));
  m_list1 = new QListWidget(cadre);
  m_list1->setObjectName(QStringLiteral("List1"));
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::TypeWriter);
  m_list1->setFont(courier);
  v->addWidget(m_list1, 1);
  auto* chiffres = new QGridLayout;
  chiffres->addWidget(new QLabel(QStringLiteral("Total factures"), cadre), 0, 0);
  m_totalFact = Boite(cadre, QStringLiteral("TotalFact"), true);
  chiffres->addWidget(m_totalFact, 0, 1);
  chiffres->addWidget(new QLabel(QStringLiteral("Moyenne délais règlement"), cadre), 1, 0);
  m_moyenne = Boite(cadre, QStringLiteral("Moyenne"), true);
  chiffres->addWidget(m_moyenne, 1, 1);
  v->addLayout(chiffres);

  // The age cursor: 300 twips for today, 45 more a day.
  m_reglette = new QWidget(cadre);
  m_reglette->setObjectName(QStringLiteral("Reglette"));
  m_reglette->setFixedSize(Twips::VersPixels(3800), Twips::VersPixels(600));
  // The marks use the same scale as the cursor. J+15 stands at 300 + 45 × 15 = 975 twips and J+60
  // at 3000, inside the 3800 of the strip; the 10 pixels taken off shift the text left towards the
  // centre of its mark. A change of scale must be made here and in ApercuFinance::PositionCurseur
  // together.
  for (int jours : {15, 30, 45, 60}) {
    auto* marque = new QLabel(QStringLiteral("J+%1").arg(jours), m_reglette);
    marque->move(Twips::VersPixels(300 + 45 * jours) - 10, Twips::VersPixels(300));
  }
  m_image3 = Etiquette(m_reglette, QStringLiteral("Image3"), QStringLiteral("▼"));
  m_image3->move(Twips::VersPixels(300), 0);
  // Moves the arrow through its "pos" property, and its progress also drives the return of the
  // panel's text from pale to normal.
  m_animation = new QPropertyAnimation(m_image3, "pos", this);
  connect(m_animation, &QPropertyAnimation::valueChanged, this, [this] {
    // Progress is cut into tenths: at half time etape is 5 and the level 240 - 100 = 140, a middle
    // grey. From etape 8 on the level is 80 or less and Eclaircir gives the normal colours back.
    // The qMax keeps a zero duration from dividing by zero.
    const int etape = int(m_animation->currentTime() * 10 / qMax(1, m_animation->duration()));
    Eclaircir(240 - 20 * etape);
  });
  // Emitted when the animation reaches its end, not when stop() cuts it, so the normal colours are
  // sure to return after the last movement, however few values it produced.
  connect(m_animation, &QPropertyAnimation::finished, this, [this] { Eclaircir(0); });
  v->addWidget(m_reglette);

  // Reloads the document but not the company: AfficherSociete would clear m_list1 and delete the
  // very item whose click is being handled.
  connect(m_list1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    m_num->setText(item->data(Qt::UserRole).toString());
    AfficherItem(item->data(Qt::UserRole).toLongLong());
  });
  // The colour depends on both the state and the creation date, so a change of either box computes
  // it again.
  connect(m_etat, &QLineEdit::textChanged, this, &FormFinance::ColorerEtat);
  connect(m_dateCreation, &QLineEdit::textChanged, this, &FormFinance::ColorerEtat);
  return cadre;
}

// Takes a fresh picture of the boxes, the rights and the user at each call, so a load works on one
// consistent set of filters even if a box changes afterwards. m_filtreEtat is the one filter kept
// in a member, as it comes from a menu.
ListeFinance::Filtres FormFinance::Filtres() const {
  ListeFinance::Filtres f;
  f.dateDeb = m_dateDeb->text();
  f.filtreEtat = m_filtreEtat;
  f.recherche = m_recherche->text();
  f.filtreUtil = m_filtreUtil->text();
  f.consultationAutrui = Habilitation(Droit::ConsultationAutrui);
  f.utilisateur = Principale::Utilisateur();
  return f;
}

// Empties the tree, the totals and m_resultat before reading, so that after a failed load the
// export and the print do not work on the numbers of the previous list. The tree is hidden
// meanwhile, and Remplir shows it again once it is filled.
void FormFinance::ChargerListe() {
  m_listeFin->hide();
  m_listeFin->clear();
  m_listeTotaux->clear();
  // The heading is written here so that it stands even when the reading fails; Remplir therefore
  // starts from the second entry of the computed totals.
  m_listeTotaux->addItem(QStringLiteral("TOTAUX"));
  m_resultat = {};
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const ListeFinance::Filtres filtres = Filtres();
  QString erreur;
  const std::optional<QList<ListeFinance::Ligne>> lignes = ListeFinance::LireLignes(*base, filtres, &erreur);
  if (!lignes) {
    AfficherMessage(erreur, 0);
    return;
  }
  // Must come before Construire, which receives the format to write the amounts with.
  PreparerFormatMontant();
  Remplir(ListeFinance::Construire(*lignes, filtres, Principale::FormatMontant));
}

// Builds the headers with their documents outside the tree and adds them in one batch, so the view
// is not updated node by node. Nothing is cleared here: ChargerListe must have emptied the tree
// and the totals first.
void FormFinance::Remplir(const ListeFinance::Resultat& resultat) {
  m_resultat = resultat;
  const bool replier = resultat.NombreNoeuds() >= kNoeudsReplies;
  QList<QTreeWidgetItem*> entetes;
  entetes.reserve(resultat.groupes.size());
  for (const ListeFinance::Groupe& g : resultat.groupes) {
    auto* entete = new QTreeWidgetItem(QStringList{g.texte});
    // The key is kept beside the text for ListeFin_NodeClick, which decides from it, and from the
    // node's depth, whether to show a document or fold a group.
    entete->setData(0, Qt::UserRole, g.cle);
    entete->setForeground(0, ListeFinance::kCouleurEntete);
    QList<QTreeWidgetItem*> enfants;
    enfants.reserve(g.documents.size());
    for (const ListeFinance::Document& d : g.documents) {
      auto* n = new QTreeWidgetItem(QStringList{d.texte});
      n->setData(0, Qt::UserRole, d.cle);
      // An invalid colour means the document has none of its own, and the node keeps the default
      // text colour.
      if (d.couleur.isValid()) n->setForeground(0, d.couleur);
      enfants.append(n);
    }
    entete->addChildren(enfants);
    entetes.append(entete);
  }
  m_listeFin->addTopLevelItems(entetes);
  // Has to follow addTopLevelItems, since the unfolded state belongs to the view and items outside
  // a tree have none.
  if (!replier) m_listeFin->expandAll();
  // Skips the first entry because ChargerListe has already written the heading.
  for (const QString& ligne : resultat.totaux.mid(1)) m_listeTotaux->addItem(ligne);
  // Counts 200 twips a line plus 200 of margin, heading included: four entries give 1000 twips.
  m_listeTotaux->setFixedHeight(Twips::VersPixels(int(resultat.totaux.size()) * 200 + 200));
  m_listeFin->show();
  m_nbOcc->setText(QStringLiteral("%1 occurrences").arg(resultat.NombreNoeuds()));
}

// The first header decides for the whole tree: if it is folded everything unfolds, otherwise
// everything folds, whatever the state of the other groups. An empty tree is left alone, as
// topLevelItem(0) would be null.
void FormFinance::BasculerTout() {
  if (m_listeFin->topLevelItemCount() == 0) return;
  const bool ouvrir = !m_listeFin->topLevelItem(0)->isExpanded();
  if (ouvrir) m_listeFin->expandAll();
  else m_listeFin->collapseAll();
}

// The indexes are those in the buttons' object names: 0 opens the state menu at a fixed point of
// the window, 3 folds or unfolds the tree.
void FormFinance::ImageMenuListe_Click(int index) {
  if (index == 0) m_menuEtat->popup(mapToGlobal(QPoint(Twips::VersPixels(670), Twips::VersPixels(90))));
  else if (index == 3) BasculerTout();
}

void FormFinance::MenuEtat_Click(int index) {
  // An index without a condition is refused here as well, so a caller passing a separator's index
  // leaves the current filter untouched.
  const std::optional<QString> condition = ListeFinance::ConditionFiltreEtat(index);
  if (!condition) return;
  m_filtreEtat = *condition;
  ChargerListe();
}

// Runs at each change of the text, so it waits for ten characters that form a date: "01/02/202"
// loads nothing, the final digit starts the load. An unfinished or wrong date leaves the present
// list on screen.
void FormFinance::DateDeb_Change() {
  const QString texte = m_dateDeb->text();
  if (texte.size() == 10 && TraitementChaines::EstUneDate(texte)) ChargerListe();
}

// Shows or hides the list of users. The names are asked for while the list is still empty; once it
// holds some, the method stops after the toggle.
void FormFinance::Image7_Click() {
  m_listeUtil->setVisible(m_listeUtil->isHidden());
  if (m_listeUtil->isHidden() || m_listeUtil->count() > 0) return;
  const bool autrui = Habilitation(Droit::ConsultationAutrui);
  m_listeUtil->addItems(ListeFinance::UtilisateursProposes(autrui, Principale::ListeUtilisateurs, Principale::Utilisateur()));
  // Without the right to consult others' documents, opening the list also puts the user's own name
  // back in the filter.
  if (!autrui) m_filtreUtil->setText(Principale::Utilisateur());
  // The user box and the list have different positions in the pane, so the point under the box is
  // translated into the coordinates of the list's parent before it is used. The height allows 220
  // twips a name plus one spare row: three names give 880.
  const QPoint sous = m_filtreUtil->mapTo(m_listeUtil->parentWidget(), QPoint(0, m_filtreUtil->height()));
  m_listeUtil->setGeometry(sous.x(), sous.y(), m_filtreUtil->width(), Twips::VersPixels((m_listeUtil->count() + 1) * 220));
  m_listeUtil->raise();
  m_listeUtil->setFocus();
}

// Writing the filter box does not load anything by itself, hence the explicit call. Events are
// processed first so that the list has visibly closed before the reading holds up the screen.
void FormFinance::ListeUtil_Click(const QString& nom) {
  m_filtreUtil->setText(nom);
  m_listeUtil->hide();
  QCoreApplication::processEvents();
  // Override cursors pile up: this one must be matched by exactly one restore, so no early return
  // may be added between the two.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ChargerListe();
  QApplication::restoreOverrideCursor();
}

// Clears the search and the state filter and restores the opening user filter before touching the
// date, because changing the date is what may start the load.
void FormFinance::Reinitialiser_Click() {
  m_recherche->clear();
  m_filtreUtil->setText(ListeFinance::FiltreUtilInitial(Habilitation(Droit::ConsultationAutrui), Principale::Utilisateur()));
  m_filtreEtat.clear();
  const QString debut = QStringLiteral("01/01/") + QString::number(Horloge::Aujourdhui().year());
  // Writing a different date fires DateDeb_Change, which loads the list; writing the same text
  // emits no signal, so the load is then called directly. Either way the list is read once.
  if (m_dateDeb->text() == debut) ChargerListe();
  else m_dateDeb->setText(debut);
}

// Works from the document numbers of the last load, not from the boxes: a filter typed but not yet
// applied does not change what is exported. Nothing happens when no query can be made from those
// numbers.
void FormFinance::ExportExcel_Click() {
  if (const auto requete = ListeFinance::RequeteDesNumeros(m_resultat.numeros))
    ExporterCSV(requete->sql, requete->parametres);
}

// Prints from the same numbers as the export, so the two outputs cover the same documents. The
// result of the print call is deliberately dropped.
void FormFinance::ImprimerListe_Click() {
  if (const auto requete = ListeFinance::RequeteDesNumeros(m_resultat.numeros))
    (void)Impressions::Resultat(QStringLiteral("Liste des éléments financiers"), requete->sql, requete->parametres);
}

// Clearing m_num is what marks the screen as showing no document: ActualiserElement then finds 0
// and does nothing.
void FormFinance::ViderApercu() {
  if (QWidget* web = findChild<QWidget*>(QStringLiteral("WebBrowser1"))) web->setProperty("Adresse", QStringLiteral("about:blank"));
  m_myTx.ResetContents();
  m_num->clear();
}

// Shows the document of a node, or folds and unfolds a header. A document's key is "s" followed by
// its number: "s123" gives 123, while a key whose rest is not a number gives 0 and is handled as a
// header.
void FormFinance::ListeFin_NodeClick(QTreeWidgetItem* noeud) {
  // The processEvents below can deliver a second click while the first is still being handled; the
  // flag drops it, which keeps two loads from mixing their boxes. It must be lowered on each way
  // out added after it is raised.
  if (!noeud || m_affichageEnCours) return;
  const QString cle = noeud->data(0, Qt::UserRole).toString();
  // Documents hang under a header: a type whose text looks like a key ("s5")
  // stays a header.
  if (!noeud->parent() || !cle.startsWith(u's') || cle.mid(1).toLongLong() == 0) {
    noeud->setExpanded(!noeud->isExpanded());
    return;
  }
  m_affichageEnCours = true;
  // Makes the panel's text almost invisible while the new values arrive; the events are processed
  // so that this is painted before the reading starts. DeplacerCurseur brings the colours back.
  Eclaircir(245);
  QCoreApplication::processEvents();
  m_num->setText(cle.mid(1));
  AfficherItem(cle.mid(1).toLongLong());
  // Reads the company number AfficherItem has just written, and the cursor below reads the
  // creation date in the same way, so neither call can move above it.
  AfficherSociete(m_numSoc->text().toLongLong());
  DeplacerCurseur(ApercuFinance::PositionCurseur(m_dateCreation->text(), Horloge::Aujourdhui()));
  m_affichageEnCours = false;
}

// Reads the document on screen again, for use after it was changed elsewhere. An empty or
// non-numeric box gives 0 and nothing is done.
void FormFinance::ActualiserElement() {
  const qint64 num = m_num->text().toLongLong();
  if (num > 0) AfficherItem(num);
}

// Reads the document's fields into the right panel, picks the template of its type, merges the two
// into m_myTx and tells the company screen which company is concerned. The company part of the
// panel is left to AfficherSociete. Without a database or without the document, the method returns
// before touching the boxes.
void FormFinance::AfficherItem(qint64 num) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  PreparerFormatMontant();
  // An empty currency setting falls back on EUR, so the total is still labelled.
  const QString devise = Principale::Texte(QStringLiteral("Devise")).isEmpty() ? QStringLiteral("EUR")
                                                                                : Principale::Texte(QStringLiteral("Devise"));
  const std::optional<ApercuFinance::Panneau> p = ApercuFinance::LirePanneau(*base, num, Principale::FormatMontant, devise);
  if (!p) {
    // A document deleted meanwhile on another workstation: nothing shown.
    Logs::LogErreur(QStringLiteral("FormFinance.AfficherItem"), 0, QStringLiteral("Elément financier %1 introuvable").arg(num));
    return;
  }
  // From here the panel describes the new document, even if the template is missing further down:
  // the preview is then emptied but the fields stay.
  m_numSoc->setText(QString::number(p->numSoc));
  m_num->setText(QString::number(p->num));
  // The number, the reference and the type have no box to be read from later; they are kept as
  // members for ModeleMailItemPdf_Click, which builds the PDF's file name from them.
  m_numeroElement = p->numero;
  m_dateCreation->setText(p->dateCreation);
  m_utilisateur->setText(p->utilisateur);
  m_refElement = p->reference;
  m_typeElement = p->typeDocument;
  m_conditions->setText(p->conditions);
  m_total->setText(p->total);
  // Writing this box and the creation date each call ColorerEtat. As the state is written last,
  // the colour that remains is computed from both new values.
  m_etat->setText(p->etat);

  // The choice is left in m_cache, whose type and content are used just below and whose template
  // name OuvrirDansWord uses later for its file name.
  if (!ApercuFinance::ChoisirModele(*base, p->typeDocument, m_cache)) {
    // One name when the document is itself an invoice.
    const bool facture = p->typeDocument.compare(QStringLiteral("Facture"), Qt::CaseInsensitive) == 0;
    Logs::LogErreur(QStringLiteral("FormNewModeles.RendreModele"), 0,
                    facture ? QStringLiteral("Aucun modèle « Facture »")
                            : QStringLiteral("Aucun modèle « %1 » ni « Facture »").arg(p->typeDocument));
    m_myTx.ResetContents();
    return;
  }

  // The view is detached while the document is rebuilt, so that it lays
  // the finished document out once.
  static QTextDocument vide;
  // The empty document is shared and only stands in for the real one. The timer below puts
  // m_myTx's document back, so a return added between the two would leave the preview blank.
  m_apercu->setDocument(&vide);
  // Types 4 and 5 are merged and loaded as RTF, types 1 and 2 as HTML after a preparation by
  // PreparerHtml. The merge receives the company and the document numbers as 32-bit integers.
  if (m_cache.typeModele == 4 || m_cache.typeModele == 5) {
    // The merge works on the text; the preview receives the finished
    // document in one load.
    const QString rtf = FusionDocuments::FusionnerRtf(m_cache.contenu, qint32(p->numSoc), -1, qint32(p->num));
    (void)TxloadTx(rtf);  // a refusal is logged; the display goes on
  } else if (m_cache.typeModele == 1 || m_cache.typeModele == 2) {
    const QString html = FusionDocuments::FusionnerHtml(ApercuFinance::PreparerHtml(m_cache.contenu), qint32(p->numSoc), -1,
                                                        qint32(p->num));
    (void)TxLoadHTML(html);
  }
  // The view lays the finished document out at the next pass of the event
  // loop, once.
  QTimer::singleShot(0, m_apercu, [this] { m_apercu->setDocument(m_myTx.Document()); });
  m_frame3->show();
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, int(p->numSoc));
  // Raising goes by window name, not by object. The test keeps an instance that is not the
  // registered one from bringing another window forward.
  if (Fenetres::Instance(NomsVentes::FormFinance::Nom) == this) Fenetres::AuPremierPlan(NomsVentes::FormFinance::Nom);
}

// Fills the company's part of the panel, its other documents and the two figures at the bottom,
// then its e-mail address. Labels and list are overwritten as a whole, so nothing of the previous
// company remains in them.
void FormFinance::AfficherSociete(qint64 numSoc) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const ApercuFinance::PanneauSociete s = ApercuFinance::LireSociete(*base, numSoc, Principale::FormatMontant);
  m_raisonSociale->setText(s.raisonSociale);
  m_nomContact->setText(s.nomContact);
  m_adresse->setText(s.adresse);
  m_cpVille->setText(s.cpVille);
  m_list1->clear();
  for (const ApercuFinance::LigneSociete& l : s.documents) {
    // Giving the list as parent inserts the item at once and hands over its ownership. The
    // document number stored with it is what the click on the list reads back.
    auto* item = new QListWidgetItem(l.texte, m_list1);
    item->setData(Qt::UserRole, l.num);
  }
  m_totalFact->setText(s.totalFact);
  m_moyenne->setText(s.moyenne);
  // The recipient of the e-mail actions: the company's own address.
  m_email->setText(SortiesFinance::EmailSociete(*base, numSoc));
}

// Slides the arrow to a position given in twips, keeping its height. A running movement is stopped
// first, otherwise it would go on writing the position.
void FormFinance::DeplacerCurseur(int cibleTwips) {
  const QPoint cible(Twips::VersPixels(cibleTwips), m_image3->y());
  m_animation->stop();
  // With no duration there is no animation and so no finished signal: the arrow jumps, and the
  // text made pale by ListeFin_NodeClick has to be restored here.
  if (s_dureeCurseurMs <= 0) {
    m_image3->move(cible);
    Eclaircir(0);
    return;
  }
  QPoint depart = m_image3->pos();
  // The fade follows valueChanged, which is emitted when the value changes. An arrow already on
  // its target therefore starts from a point 10 twips to the right instead of from the target
  // itself.
  if (depart == cible) depart.rx() = Twips::VersPixels(cibleTwips + 10);
  m_animation->setDuration(s_dureeCurseurMs);
  m_animation->setStartValue(depart);
  m_animation->setEndValue(cible);
  m_animation->start();
}

// Sets the brightness of the panel's text. 245 is the special pale blue shown before a load,
// levels above 80 are plain greys, and from 80 down an empty palette gives the widgets their
// inherited colours back. The animation thus passes through 240, 220 and so on to 100 before the
// normal text returns.
void FormFinance::Eclaircir(int niveau) {
  const QList<QWidget*> textes{m_list1, m_raisonSociale, m_nomContact, m_adresse, m_cpVille, m_total, m_etat, m_conditions};
  if (niveau == 245) {
    for (QWidget* w : textes) Colorer(w, QColor(245, 250, 255));
    return;
  }
  for (QWidget* w : textes) {
    if (niveau > 80) Colorer(w, QColor(niveau, niveau, niveau));
    else w->setPalette(QPalette());
  }
}

// Gives the state box the background that its state and age call for. The colour is also stored as
// a property, so it can be read without taking the style sheet apart; the selector limits the
// style to this one box.
void FormFinance::ColorerEtat() {
  const QColor fond = ApercuFinance::CouleurEtat(m_etat->text(), m_dateCreation->text(), Horloge::Aujourdhui());
  m_etat->setProperty("CouleurFond", fond);
  m_etat->setStyleSheet(QStringLiteral("QLineEdit#Etat { background-color: %1; }").arg(fond.name()));
}

// Loads RTF into m_myTx, as UTF-8 bytes. A refusal is logged and returned, and the caller decides
// whether to go on.
bool FormFinance::TxloadTx(const QString& texte) {
  if (m_myTx.LoadFromMemory(texte.toUtf8(), Tx::FormatRtf, false)) return true;
  Logs::LogErreur(QStringLiteral("FromModele.TxloadTx"), 0, QStringLiteral("Texte RTF refusé"));
  return false;
}

bool FormFinance::TxLoadHTML(const QString& texte) {
  // Set before the load because it governs how that load treats the images of the HTML.
  m_myTx.txLoadImages = true;
  if (m_myTx.LoadFromMemory(texte.toUtf8(), Tx::FormatHtml, false)) return true;
  Logs::LogErreur(QStringLiteral("FromModele.TxLoadHTML"), 0, QStringLiteral("Texte HTML refusé"));
  return false;
}

void FormFinance::resizeEvent(QResizeEvent* evenement) { QWidget::resizeEvent(evenement); }

// Serves two purposes: closing the list of users and giving the three labels a click. The event is
// passed on in both cases, so the widgets keep their normal behaviour. The type is tested before
// the cast, since only a mouse event may be read as one.
bool FormFinance::eventFilter(QObject* objet, QEvent* evenement) {
  // The pick list closes when it loses the focus.
  if (objet == m_listeUtil && evenement->type() == QEvent::FocusOut) m_listeUtil->hide();
  if (evenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
    if (objet == m_raisonSociale) RaisonSociale_Click();
    else if (objet == m_nomContact) NomContact_Click();
    else if (objet == m_nouveauProspect) NouveauProspect_Click();
  }
  return QWidget::eventFilter(objet, evenement);
}

// --- Output of the document shown ----------------------------------------

namespace {

// Codes exchanged with AfficherMessage: style 4 asks a yes or no question, and 7 is the answer no.
constexpr int kStyleOuiNon = 4;
constexpr int kNon = 7;

// Makes a menu holding a single waiting entry, numbered 0. Deroulement compares that entry's text
// to know whether the templates have been loaded, so the same constant must be given here and
// there.
QMenu* NouveauMenu(QWidget* parent, const QString& nom, const QString& prefixe, const QString& attente) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(nom);
  menu->addAction(attente)->setObjectName(prefixe + QStringLiteral("_0"));
  return menu;
}

}  // namespace

// Adds the toolbar to the column and creates the menus its buttons open. The menus belong to the
// window, not to the bar.
void FormFinance::ConstruireOutils(QVBoxLayout* colonne, QWidget* cadre) {
  auto* barre = new QHBoxLayout;
  // The numbers are not consecutive: they go as they are into the object names and into the switch
  // of ToolCV_Click, so a new tool needs its entry in both places.
  const std::pair<int, const char*> outils[] = {{0, "Modifier l'élément"},
                                                {1, "Emails associés"},
                                                {3, "Imprimer"},
                                                {4, "Ouvrir dans MS Word"},
                                                {6, "Courriers postaux"}};
  for (const auto& [index, bulle] : outils) {
    auto* outil = Bouton(cadre, QStringLiteral("ToolCV_%1").arg(index), QString::fromUtf8(bulle), QString::fromUtf8(bulle));
    // The index is copied under a new name because a structured binding could not be captured
    // directly by a lambda before C++20.
    connect(outil, &QToolButton::clicked, this, [this, i = index] { ToolCV_Click(i); });
    barre->addWidget(outil);
  }
  auto* pdf = Bouton(cadre, QStringLiteral("tbsendpdf"), QStringLiteral("PDF par e-mail"),
                     QStringLiteral("Envoyer au format PDF"));
  auto* zoom = Bouton(cadre, QStringLiteral("tbzoom"), QStringLiteral("Zoom"));
  connect(pdf, &QToolButton::clicked, this, &FormFinance::tbsendpdf_Click);
  connect(zoom, &QToolButton::clicked, this, &FormFinance::tbzoom_Click);
  barre->addWidget(pdf);
  barre->addWidget(zoom);
  barre->addStretch(1);
  colonne->addLayout(barre);

  // Each menu is created with its waiting entry, whose click is connected below. Remplacer later
  // renames that entry without connecting it again, so dropping these connections would leave the
  // first template dead.
  m_menuModeles = NouveauMenu(this, QStringLiteral("MenuModeles"), QStringLiteral("ModeleItem"),
                              SortiesFinance::SansModeleCourrier);
  m_menuModelesMails = NouveauMenu(this, QStringLiteral("MenuModelesMails"), QStringLiteral("ModeleMailItem"),
                                   SortiesFinance::SansModeleMail);
  m_menuModelesMailsPdf = NouveauMenu(this, QStringLiteral("MenuModelesMailsPDF"), QStringLiteral("ModeleMailItemPdf"),
                                      SortiesFinance::SansModeleMail);
  // The placeholders are items like the others: choosing one passes its
  // caption on.
  connect(m_menuModeles->actions().first(), &QAction::triggered, this, [this] { ModeleItem_Click(0); });
  connect(m_menuModelesMails->actions().first(), &QAction::triggered, this, [this] { ModeleMailItem_Click(0); });
  connect(m_menuModelesMailsPdf->actions().first(), &QAction::triggered, this, [this] { ModeleMailItemPdf_Click(0); });
  m_menuZoom = new QMenu(this);
  m_menuZoom->setObjectName(QStringLiteral("MenuZoom"));
  QAction* largeur = m_menuZoom->addAction(QStringLiteral("Ajuster largeur de page"));
  largeur->setObjectName(QStringLiteral("ZoomFitPageW"));
  QAction* pleine = m_menuZoom->addAction(QStringLiteral("Ajuster pleine page"));
  pleine->setObjectName(QStringLiteral("ZoomFitPageH"));
  connect(largeur, &QAction::triggered, this, &FormFinance::ZoomFitPageW_Click);
  connect(pleine, &QAction::triggered, this, &FormFinance::ZoomFitPageH_Click);
}

// Writes the names over the existing entries and adds the missing ones. Three names in a new menu
// rename entry 0 and create 1 and 2. Renamed entries keep their connection, so a second pass does
// not make a click count twice; an empty list leaves the waiting entry in place.
void FormFinance::Remplacer(QMenu* menu, const QString& prefixe, const QStringList& noms, void (FormFinance::*clic)(int)) {
  for (int i = 0; i < noms.size(); ++i) {
    const QList<QAction*> items = menu->actions();
    if (i < items.size()) {
      items.at(i)->setText(noms.at(i));
      continue;
    }
    QAction* item = menu->addAction(noms.at(i));
    item->setObjectName(prefixe + u'_' + QString::number(i));
    // The method to call comes in as a member pointer, which lets the three menus share this code;
    // the index captured is the entry's position, which the click methods use to find its caption.
    connect(item, &QAction::triggered, this, [this, clic, i] { (this->*clic)(i); });
  }
}

// Fills the three template menus in one reading, so opening one spares the others the trip to the
// database. The two mail menus receive the same names. The tools show a wait cursor meanwhile, and
// get their own back even when the database does not open.
void FormFinance::ChargerMenusModeles() {
  QList<QWidget*> outils;
  for (const char* nom : {"ToolCV_1", "ToolCV_6"})
    if (auto* outil = findChild<QWidget*>(QString::fromLatin1(nom))) outils << outil;
  for (QWidget* outil : outils) outil->setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  if (const std::shared_ptr<Base> base = OuvrirBase()) {
    const SortiesFinance::ModelesFinanciers modeles = SortiesFinance::LireModelesFinanciers(*base);
    Remplacer(m_menuModelesMails, QStringLiteral("ModeleMailItem"), modeles.mails, &FormFinance::ModeleMailItem_Click);
    Remplacer(m_menuModelesMailsPdf, QStringLiteral("ModeleMailItemPdf"), modeles.mails,
              &FormFinance::ModeleMailItemPdf_Click);
    Remplacer(m_menuModeles, QStringLiteral("ModeleItem"), modeles.courriers, &FormFinance::ModeleItem_Click);
  }
  for (QWidget* outil : outils) outil->unsetCursor();
}

// Loads the templates while the first entry still shows the waiting text. After a failed or empty
// reading that text remains, so the next opening tries again.
void FormFinance::Deroulement(QMenu* menu, const QString& attente) {
  if (menu->actions().first()->text() == attente) ChargerMenusModeles();
  menu->popup(QCursor::pos());
}

// Dispatches the toolbar by the indexes ConstruireOutils gave it; an unknown index does nothing.
void FormFinance::ToolCV_Click(int index) {
  switch (index) {
    case 0: {
      Fenetres::AuPremierPlan(NomsVentes::FormDetailFinance::Nom);
      Fenetres::Appeler(NomsVentes::FormDetailFinance::Nom, NomsVentes::FormDetailFinance::OuvrirDocument, m_num->text());
      break;
    }
    case 1:
      Deroulement(m_menuModelesMails, SortiesFinance::SansModeleMail);
      break;
    case 3:
      // The preview works on m_myTx, so what is printed is the document as merged on screen, not a
      // new reading. A failure is logged without a message to the user.
      if (!SortiesTx::Apercu(m_myTx, QString(), m_numSoc->text().toLongLong()))
        Logs::LogErreur(QStringLiteral("FormFinance.ToolCV_Click"), 0,
                        QStringLiteral("L'aperçu avant impression ne s'ouvre pas."));
      break;
    case 4:
      (void)OuvrirDansWord();
      break;
    case 6:
      Deroulement(m_menuModeles, SortiesFinance::SansModeleCourrier);
      break;
    default:
      break;
  }
}

void FormFinance::tbsendpdf_Click() {
  Deroulement(m_menuModelesMailsPdf, SortiesFinance::SansModeleMail);
}

void FormFinance::tbzoom_Click() { m_menuZoom->popup(QCursor::pos()); }

// Lets the text wrap at the width of the view, so lines may break elsewhere than on the printed
// page.
void FormFinance::ZoomFitPageW_Click() {
  m_zoom = 2;
  m_apercu->setLineWrapMode(QTextEdit::WidgetWidth);
}

void FormFinance::ZoomFitPageH_Click() {
  m_zoom = 1;
  // The page's text width, so that the view shows the page as laid out.
  m_apercu->setLineWrapMode(QTextEdit::FixedPixelWidth);
  // The margins are subtracted while still in twips and the result is converted once, which avoids
  // adding up three roundings.
  m_apercu->setLineWrapColumnOrWidth(Twips::VersPixels(int(m_myTx.PageWidth - m_myTx.PageMarginL - m_myTx.PageMarginR)));
}

// Hands the document and the template to the document generator. The template is identified by the
// entry's caption, so the text in the menu must remain its exact name. The company screen is set
// on the same company first, then this window comes back in front before the generator opens.
void FormFinance::ModeleItem_Click(int index) {
  const QList<QAction*> items = m_menuModeles->actions();
  if (index < 0 || index >= items.size()) return;
  const QString modele = items.at(index)->text();
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, m_numSoc->text().toInt());
  Fenetres::AuPremierPlan(NomsVentes::FormFinance::Nom);
  QCoreApplication::processEvents();
  namespace G = NomsModeles::FormGenerDoc;
  if (!Fenetres::AuPremierPlan(G::Nom)) return;
  // The generator must know the company, the document and the template before RendreModele is
  // called, since that call passes none of them.
  Fenetres::Appeler(G::Nom, G::PreparerGeneration,
                    QVariantMap{{G::NumSoc, m_numSoc->text().toLongLong()},
                                {G::NumContact, -1},
                                {G::NumFinance, qint32(m_num->text().toInt())},
                                {G::NomModeleChoisi, modele}});
  Fenetres::Appeler(G::Nom, G::RendreModele, true);
}

// Opens the mail composer on the chosen template. Nothing is done when the composer cannot be
// brought up.
void FormFinance::ModeleMailItem_Click(int index) {
  const QList<QAction*> items = m_menuModelesMails->actions();
  if (index < 0 || index >= items.size()) return;
  namespace M = NomsMail::FormEnvoiMail;
  QWidget* composeur = Fenetres::AuPremierPlan(M::Nom);
  if (!composeur) return;
  composeur->setVisible(true);
  // The recipient is the contact's name followed by the address between angle brackets. It is set
  // before the template is displayed.
  Fenetres::Appeler(M::Nom, M::Adresser, m_numSoc->text(), QString(),
                    QString(m_nomContact->text() + u'<' + m_email->text() + u'>'));
  Fenetres::Appeler(M::Nom, M::AfficherModele, items.at(index)->text());
}

// Writes the document shown as a PDF and passes it to the composer, stopping at the first step
// that fails.
void FormFinance::ModeleMailItemPdf_Click(int index) {
  if (index < 0 || index >= m_menuModelesMailsPdf->actions().size()) return;
  // The name is built from the type, date, number and reference of the document on screen. Having
  // none means the invoice number is not valid: the user is told and no file is written.
  const std::optional<QString> nom = SortiesFinance::NomFichierDocument(
      m_typeElement, m_dateCreation->text(), m_numeroElement.toString(), m_refElement);
  if (!nom) {
    AfficherMessage(SortiesFinance::NumeroFactureInvalide, 0);
    return;
  }
  // DeposerPdf decides where the file goes and calls this back with the path. The lambda holds
  // this window, so it must be used during the call and not kept.
  const auto ecrire = [this](const QString& fichier) { return SauverPdf(fichier); };
  if (!SortiesFinance::DeposerPdf(*nom, ecrire, QStringLiteral("FormFinance.ModeleMailItemPdf"))) return;
  SortiesFinance::RemettreAuComposeur(m_numSoc->text(), u'<' + m_email->text() + u'>');
}

// Saves the document as DOCX in the company's folder and opens it in Word. False covers a missing
// company, a folder that cannot be made, a refusal to replace the file and a failed save; the
// folder and save failures are logged.
bool FormFinance::OuvrirDansWord() {
  const qint64 numSoc = m_numSoc->text().trimmed().toLongLong();
  if (numSoc <= 0) return false;
  const QString tag = QStringLiteral("FormNewModeles.OuvrirDansWord");
  const QString dossier = Chemins::DossierSociete(numSoc);
  // mkpath also succeeds when the folder is already there, so this is needed for the first
  // document of a company and harmless afterwards.
  if (!QDir().mkpath(dossier)) {
    Logs::LogErreur(tag, 0, QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(dossier));
    return false;
  }
  const QString fichier = SortiesFinance::FichierWord(dossier, m_cache.modeleCharge, Horloge::Aujourdhui());
  // The question is asked only when the file exists; any answer other than no lets the save
  // replace it.
  if (QFileInfo::exists(fichier) && AfficherMessage(SortiesFinance::QuestionRemplacement, kStyleOuiNon) == kNon)
    return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool enregistre = SauverDocx(fichier);
  QApplication::restoreOverrideCursor();
  if (!enregistre) {
    // Prefers the document's own explanation and falls back on a general message with the path, so
    // the log entry is not left empty.
    Logs::LogErreur(tag, 0, m_myTx.DerniereErreur().isEmpty() ? QStringLiteral("Écriture impossible de %1").arg(fichier)
                                                              : m_myTx.DerniereErreur());
    return false;
  }
  Bureautique::OuvrirWord(fichier);
  return true;
}

// Writes m_myTx as it stands. The signature, a path in and success out, is the one the callback of
// DeposerPdf needs.
bool FormFinance::SauverPdf(const QString& fichier) { return SortiesTx::Enregistrer(m_myTx, fichier, Tx::FormatPdf); }

bool FormFinance::SauverDocx(const QString& fichier) { return SortiesTx::Enregistrer(m_myTx, fichier, Tx::FormatDocx); }

// Opens the company's file. The agenda's list is raised only if it is already loaded, so this
// click does not open it. The number is sent after the windows are in place.
void FormFinance::RaisonSociale_Click() {
  const int numSoc = m_numSoc->text().toInt();
  if (numSoc <= 0) return;
  Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
  if (Fenetres::EstChargee(NomsAgenda::FormListeActions::Nom)) {
    Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom);
    QCoreApplication::processEvents();
  }
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, numSoc);
  Principale::EcranEnCours = QStringLiteral("1");
}

// Finds the contact from the label on screen within the company, since the panel keeps no contact
// number. Without a match nothing opens.
void FormFinance::NomContact_Click() {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const qint64 numSoc = m_numSoc->text().toLongLong();
  const std::optional<qint64> contact = SortiesFinance::ContactDuLibelle(*base, numSoc, m_nomContact->text());
  if (!contact) return;
  Fenetres::AuPremierPlan(NomsSocietes::FormContact::Nom);
  Fenetres::Appeler(NomsSocietes::FormContact::Nom, NomsSocietes::FormContact::AfficherContact, QString::number(numSoc),
                    QString::number(*contact));
}

void FormFinance::NouveauProspect_Click() {
  namespace D = NomsVentes::FormDetailFinance;
  // The editor is raised before the name is tested, so with no company shown it still opens, but
  // keeps the fields it had.
  if (!Fenetres::AuPremierPlan(D::Nom) || m_raisonSociale->text().isEmpty()) return;
  // The address and the town go as one text of two lines, which is the detail PrendreSociete
  // expects.
  Fenetres::Appeler(D::Nom, D::PrendreSociete, m_numSoc->text(), m_raisonSociale->text(),
                    QString(m_adresse->text() + QStringLiteral("\r\n") + m_cpVille->text()));
}

// 13 is the code of the Enter key; it loads the list just as the box's own returnPressed does. The
// other keys are ignored.
void FormFinance::Recherche_KeyDown(int touche, int majuscules) {
  Q_UNUSED(majuscules);
  if (touche == 13) ChargerListe();
}

// Gives other screens the company by the names declared in NomsVentes, so they need not know this
// class. Both values are texts, empty as long as no company has been shown.
QVariantMap FormFinance::SocieteMontree() const {
  return {{QString::fromLatin1(NomsVentes::FormFinance::NumSoc), m_numSoc->text()},
          {QString::fromLatin1(NomsVentes::FormFinance::RaisonSociale), m_raisonSociale->text()}};
}

// Unfolds the groups whose text starts with one of the given beginnings and folds the others, so
// the call sets the whole tree rather than adding to its state. An empty list folds everything,
// and an empty beginning matches every group.
void FormFinance::DeplierGroupes(const QStringList& debuts) {
  // Every node of the tree, the last one included.
  for (QTreeWidgetItemIterator it(m_listeFin); *it; ++it) {
    QTreeWidgetItem* noeud = *it;
    // Documents have no children and nothing to unfold, so only the headers are compared.
    if (noeud->childCount() == 0) continue;
    const QString texte = noeud->text(0);
    noeud->setExpanded(std::any_of(debuts.cbegin(), debuts.cend(), [&texte](const QString& debut) { return texte.startsWith(debut); }));
  }
}
