/*
 * Runs stored report queries and shows their rows as an HTML page, beside a tree of the reports
 * and a designer that writes the query text. A click in the tree loads a text, reads it back into
 * the designer and runs it; a change in the designer rewrites the text, which waits for a run to
 * be asked for. Runs shown on screen go through Lancer, which takes one request at a time while
 * events keep flowing and hands the rows to Afficher. Paging, printing, Excel and email start from
 * m_affiche, the last request shown, whereas the CSV export reads the boxes.
 */
#include "reporting/FormReporting.h"

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Bureautique.h"
#include "core/ContexteEcrans.h"
#include "core/Droits.h"
#include "core/ExportCSV.h"
#include "core/Fenetres.h"
#include "core/FichierArbre.h"
#include "core/Horloge.h"
#include "core/ImpressionHtml.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Sablier.h"
#include "core/TraitementChaines.h"
#include "mail/NomsMail.h"
#include "platform/Twips.h"
#include "reporting/ConceptionRapport.h"
#include "reporting/FenetresRapports.h"
#include "reporting/PageRapport.h"
#include "reporting/PageResultat.h"
#include "reporting/Rapports.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QTreeWidget>
#include <array>
#include <QUrl>

namespace {

using Twips::VersPixels;

const QString kListeRapports = QStringLiteral("ListeRapports.txt");


QFrame* Cadre(QWidget* parent, const QString& nom, const QString& titre) {
  auto* cadre = new QFrame(parent);
  cadre->setObjectName(nom);
  // The selector names the frame because QLabel and QTreeWidget are QFrame classes too: a bare
  // "QFrame" rule would also draw the border and background on the caption and on what is placed
  // inside.
  cadre->setStyleSheet(QStringLiteral("QFrame#%1 { background: #dfe8f6; border: 1px solid #99bbe8; }").arg(nom));
  auto* entete = new QLabel(titre, cadre);
  entete->setObjectName(nom + QStringLiteral("Titre"));
  entete->setStyleSheet(QStringLiteral("font-weight: bold; color: #15428b;"));
  entete->move(VersPixels(120), VersPixels(60));
  return cadre;
}

}  // namespace

FormReporting::FormReporting(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormReporting"));
  setWindowTitle(QStringLiteral("Rapports"));
  Construire();
}

QString FormReporting::PageAccueil() { return Principale::CheminInitial + QStringLiteral("/tableau.html"); }

// Makes a label behave as a button: the action is stored in m_clics under the label's pointer, and
// eventFilter looks it up when the left button is released. A label made without this method needs
// both the filter and the entry in m_clics to react.
QLabel* FormReporting::Cliquable(const QString& nom, const QString& texte, QWidget* parent, std::function<void()> action) {
  auto* libelle = new QLabel(texte, parent);
  libelle->setObjectName(nom);
  libelle->setCursor(Qt::PointingHandCursor);
  libelle->installEventFilter(this);
  m_clics.insert(libelle, std::move(action));
  return libelle;
}

void FormReporting::Construire() {
  m_cadre1 = Cadre(this, QStringLiteral("NouveauCadre1"), QStringLiteral("Rapports de données"));
  m_arbre = new QTreeWidget(m_cadre1);
  m_arbre->setObjectName(QStringLiteral("TreeView1"));
  m_arbre->setHeaderHidden(true);
  // An item view receives its mouse events on its viewport, so a filter on the tree itself would
  // miss the presses and releases that eventFilter watches.
  m_arbre->viewport()->installEventFilter(this);
  const QStyle* style = QApplication::style();
  Arbres::DefinirImages(*m_arbre, {style->standardIcon(QStyle::SP_FileIcon), style->standardIcon(QStyle::SP_DirIcon),
                                   style->standardIcon(QStyle::SP_FileDialogContentsView),
                                   style->standardIcon(QStyle::SP_FileDialogInfoView)});
  connect(m_arbre, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { TreeView1_NodeClick(noeud); });
  Cliquable(QStringLiteral("NouveauRapport"), QStringLiteral("Nouveau rapport"), m_cadre1, [this] { NouveauRapport_Click(); });

  m_cadre2 = Cadre(this, QStringLiteral("NouveauCadre2"), QStringLiteral("Exploiter"));
  Cliquable(QStringLiteral("Label3"), QStringLiteral("Envoyer"), m_cadre2, [this] { MenuReportingEmail_Click(); });
  Cliquable(QStringLiteral("Label6"), QStringLiteral("Exporter"), m_cadre2, [this] { Label6_Click(); });
  Cliquable(QStringLiteral("Label9"), QStringLiteral("Excel"), m_cadre2, [this] { Label9_Click(); });
  Cliquable(QStringLiteral("LabelImprimer"), QStringLiteral("Imprimer"), m_cadre2, [this] { ImprimerRapport(); });

  auto* intitule = new QLabel(QStringLiteral("Titre"), this);
  intitule->setObjectName(QStringLiteral("LabelTitre"));
  m_titre = new QLineEdit(this);
  m_titre->setObjectName(QStringLiteral("TitreReq"));
  m_requete = new QPlainTextEdit(this);
  m_requete->setObjectName(QStringLiteral("Requete"));
  m_soumettre = new QPushButton(QStringLiteral("Soumettre"), this);
  m_soumettre->setObjectName(QStringLiteral("Soumettre"));
  connect(m_soumettre, &QPushButton::clicked, this, &FormReporting::Soumettre_Click);
  m_valider = new QPushButton(QStringLiteral("Valider"), this);
  m_valider->setObjectName(QStringLiteral("Valider"));
  connect(m_valider, &QPushButton::clicked, this, &FormReporting::Valider_Click);
  Cliquable(QStringLiteral("Modifier0"), QStringLiteral("MODIFIER"), this, [this] { MenuReportingModif_Click(); });
  Cliquable(QStringLiteral("Modifier1"), QStringLiteral("le rapport"), this, [this] { MenuReportingModif_Click(); });

  m_libelleParam = new QLabel(QStringLiteral(" Critère"), this);
  m_libelleParam->setObjectName(QStringLiteral("LParam"));
  m_param = new QLineEdit(this);
  m_param->setObjectName(QStringLiteral("Param"));
  m_param->installEventFilter(this);
  m_validerSaisie = new QPushButton(QStringLiteral("OK"), this);
  m_validerSaisie->setObjectName(QStringLiteral("ValiderSaisie"));
  connect(m_validerSaisie, &QPushButton::clicked, this, &FormReporting::ValiderSaisie_Click);
  m_num = new QLineEdit(this);
  m_num->setObjectName(QStringLiteral("Num"));
  m_num->hide();

  m_cadreBlanc = new QFrame(this);
  m_cadreBlanc->setObjectName(QStringLiteral("CadreBlanc1"));
  m_cadreBlanc->setStyleSheet(QStringLiteral("QFrame#CadreBlanc1 { background: white; }"));
  m_navigateur = new QTextBrowser(m_cadreBlanc);
  m_navigateur->setObjectName(QStringLiteral("WebBrowser1"));
  // With link opening off, a click makes the browser load nothing: it only emits anchorClicked,
  // which WebBrowser1_Lien turns into a jump to the company.
  m_navigateur->setOpenLinks(false);
  connect(m_navigateur, &QTextBrowser::anchorClicked, this, [this](const QUrl& adresse) { WebBrowser1_Lien(adresse); });
  // The buttons of a run and of its pages, hidden until they serve.
  auto bouton = [this](const QString& nom, const QString& texte, void (FormReporting::*action)()) {
    auto* b = new QPushButton(texte, m_cadreBlanc);
    b->setObjectName(nom);
    b->hide();
    connect(b, &QPushButton::clicked, this, action);
    return b;
  };
  m_interrompre = bouton(QStringLiteral("Interrompre"), QStringLiteral("Interrompre"), &FormReporting::Interrompre);
  m_pagePrecedente = bouton(QStringLiteral("PagePrecedente"), QStringLiteral("< Précédentes"), &FormReporting::PagePrecedente);
  m_pageSuivante = bouton(QStringLiteral("PageSuivante"), QStringLiteral("Suivantes >"), &FormReporting::PageSuivante);
  m_duree = new QLabel(m_cadreBlanc);
  m_duree->setObjectName(QStringLiteral("DureeExecution"));
  m_duree->hide();
  m_chrono = new QTimer(this);
  m_chrono->setInterval(1000);
  // Counts its own ticks, one a second, from the zero set by MontrerExecution: the label first
  // appears after a full second with "En cours depuis 1 s", and a shorter run never shows it. The
  // timer can fire only because events are processed during the run.
  connect(m_chrono, &QTimer::timeout, this, [this] {
    m_duree->setText(QStringLiteral("En cours depuis %1 s").arg(++m_secondesExecution));
    m_duree->adjustSize();
    m_duree->show();
  });
  m_positionPage = new QLabel(m_cadreBlanc);
  m_positionPage->setObjectName(QStringLiteral("PositionPage"));
  m_limite = new QCheckBox(QStringLiteral("Résultat limité aux 1000 premières occurrences"), m_cadreBlanc);
  m_limite->setObjectName(QStringLiteral("Limite"));
  // The signal is clicked rather than toggled, so a user's click runs the report again with the
  // new limit while a setChecked from code would not.
  connect(m_limite, &QCheckBox::clicked, this, &FormReporting::ExecuterRequete);
  m_comptage = new QCheckBox(QStringLiteral("Comptage graphique"), this);
  m_comptage->setObjectName(QStringLiteral("Comptage"));

  m_menu = new QMenu(this);
  m_menu->setObjectName(QStringLiteral("MenuReporting"));
  auto entree = [this](const char* nom, const QString& texte, void (FormReporting::*action)()) {
    QAction* a = m_menu->addAction(texte);
    a->setObjectName(QLatin1String(nom));
    connect(a, &QAction::triggered, this, action);
  };
  entree("MenuReportingModif", QStringLiteral("Modifier"), &FormReporting::MenuReportingModif_Click);
  entree("MenuReportingSuppr", QStringLiteral("Supprimer"), &FormReporting::MenuReportingSuppr_Click);
  m_menu->addSeparator();
  entree("MenuReportingImpr", QStringLiteral("Imprimer"), &FormReporting::ImprimerRapport);
  entree("MenuReportingExcel", QStringLiteral("Exporter dans Excel"), &FormReporting::Label6_Click);
  m_menu->addSeparator();
  entree("MenuReportingEmail", QStringLiteral("Envoyer par Email"), &FormReporting::MenuReportingEmail_Click);

  ConstruireConception();
  // The designer's widgets are siblings created after the white panel and would be drawn over it.
  // Raised above them, the panel hides or uncovers the designer just by moving its top edge.
  m_cadreBlanc->raise();
  resize(VersPixels(15000), VersPixels(9000));
  // A widget not yet shown gets its resize event only at its first showing, so the layout is done
  // here by hand. It must follow ConstruireConception, because it indexes m_imagesLD and
  // m_conditions, which are filled there.
  Disposer();
}

void FormReporting::ConstruireConception() {
  for (const char* intitule : {"TABLES", "CHAMPS", "CONDITION", "RUPTURE"}) {
    auto* libelle = new QLabel(QLatin1String(intitule), this);
    libelle->setObjectName(QStringLiteral("Intitule") + QLatin1String(intitule));
    libelle->setStyleSheet(QStringLiteral("font-weight: bold; color: #15428b;"));
  }
  auto boite = [this](const char* nom) {
    auto* b = new QLineEdit(this);
    b->setObjectName(QLatin1String(nom));
    return b;
  };
  m_table1 = boite("Table1");
  m_table2 = boite("Table2");
  m_champCond = boite("ChampCond");
  m_champRupture = boite("ChampRupture");
  // LibCond and Req are never shown. LibCond carries the operator of the condition between the
  // radio buttons, the text read back from a report and the next build of the text.
  m_libCond = boite("LibCond");
  m_libCond->hide();
  m_req = boite("Req");
  m_req->hide();
  // Any change of the condition field, by hand or by code, renames the criterion and may refill
  // Param through DefinirCritere. Code that sets ChampCond must therefore set LibCond before it,
  // and Param after it.
  connect(m_champCond, &QLineEdit::textChanged, this,
          [this](const QString& champ) { DefinirCritere(ConceptionRapport::LibelleCritere(champ, m_libCond->text())); });
  auto liste = [this](const char* nom) {
    auto* l = new QListWidget(this);
    l->setObjectName(QLatin1String(nom));
    l->viewport()->installEventFilter(this);
    return l;
  };
  m_champsT1 = liste("ListeChampsT1");
  m_champsT2 = liste("ListeChampsT2");
  m_listeTables = liste("ListeTables");
  m_listeTables->addItems(ConceptionRapport::TablesProposees());
  m_listeTables->hide();
  // This second filter is on the list itself, where focus and key events arrive; the one set by
  // the helper is on the viewport and sees the mouse only.
  m_listeTables->installEventFilter(this);
  connect(m_listeTables, &QListWidget::itemClicked, this, &FormReporting::ListeTables_Click);
  m_listeChamps = liste("ListeChamps");
  m_listeChamps->hide();
  m_listeChamps->installEventFilter(this);
  connect(m_listeChamps, &QListWidget::itemClicked, this, &FormReporting::ListeChamps_Click);
  const QStringList operateurs = ConceptionRapport::Operateurs();
  // The position in m_conditions is the operator's number: Condition_MouseUp passes it to
  // OperateurDuBouton, and AfficherRapport uses the number found by Relire as an index here. The
  // order of Operateurs() has to agree with both.
  for (int i = 0; i < operateurs.size(); ++i) {
    auto* bouton = new QRadioButton(operateurs[i], this);
    bouton->setObjectName(QStringLiteral("Condition%1").arg(i));
    bouton->installEventFilter(this);
    m_conditions << bouton;
  }
  // The index says which box an arrow serves: 0 the break field, 1 and 2 the two tables, 3 the
  // condition field. DisposerConception and ImageLD_Click both rely on this numbering.
  for (int i = 0; i < 4; ++i)
    m_imagesLD << Cliquable(QStringLiteral("ImageLD%1").arg(i), QStringLiteral("▼"), this, [this, i] { ImageLD_Click(i); });
  auto* rupture = new QLabel(QStringLiteral("Rupture sur changement de la valeur du champ"), this);
  rupture->setObjectName(QStringLiteral("LabelRupture"));
  connect(m_comptage, &QCheckBox::clicked, this, &FormReporting::Comptage_Click);
  // The designer stays disabled until a report has been read back into it or a new one is begun.
  ActiverConception(false);
}

void FormReporting::DisposerConception(int x, int y) {
  auto placer = [this](const char* nom, int gauche, int haut) {
    if (auto* w = findChild<QWidget*>(QLatin1String(nom))) w->move(gauche, haut);
  };
  const int ligne = VersPixels(330);
  placer("IntituleTABLES", x, y);
  m_table1->setGeometry(x + VersPixels(1100), y, VersPixels(2000), VersPixels(300));
  m_imagesLD[1]->move(m_table1->geometry().right() + VersPixels(30), y);
  m_table2->setGeometry(x + VersPixels(3500), y, VersPixels(2000), VersPixels(300));
  m_imagesLD[2]->move(m_table2->geometry().right() + VersPixels(30), y);
  placer("IntituleCHAMPS", x, y + ligne);
  m_champsT1->setGeometry(x + VersPixels(1100), y + ligne, VersPixels(2300), VersPixels(1300));
  m_champsT2->setGeometry(x + VersPixels(3500), y + ligne, VersPixels(2300), VersPixels(1300));
  const int droite = x + VersPixels(6100);
  placer("IntituleCONDITION", droite, y);
  m_champCond->setGeometry(droite + VersPixels(1300), y, VersPixels(2600), VersPixels(300));
  m_imagesLD[3]->move(m_champCond->geometry().right() + VersPixels(30), y);
  // Four columns of operators, each as wide as its widest caption, so that
  // "ne contient pas" keeps clear of its neighbour.
  std::array<int, 4> largeurs{};
  // A first pass over all the buttons is needed because the widest caption of a column may be in
  // its last row. A column is never narrower than 1000 twips.
  for (int i = 0; i < m_conditions.size(); ++i) {
    m_conditions[i]->adjustSize();
    largeurs[i % 4] = std::max({largeurs[i % 4], m_conditions[i]->width(), VersPixels(1000)});
  }
  // Button i goes in column i % 4 and row i / 4. Button 5, for example, is in column 1, row 1: its
  // left edge is the start plus the width of column 0 and a gap of 60 twips, and its top is 300
  // twips below the first row.
  for (int i = 0; i < m_conditions.size(); ++i) {
    int gauche = droite + VersPixels(1300);
    for (int c = 0; c < i % 4; ++c) gauche += largeurs[c] + VersPixels(60);
    m_conditions[i]->move(gauche, y + ligne + (i / 4) * VersPixels(300));
  }
  placer("IntituleRUPTURE", droite, y + 4 * ligne);
  m_champRupture->setGeometry(droite + VersPixels(1300), y + 4 * ligne, VersPixels(2600), VersPixels(300));
  m_imagesLD[0]->move(m_champRupture->geometry().right() + VersPixels(30), y + 4 * ligne);
  placer("LabelRupture", droite + VersPixels(1300), y + 5 * ligne);
}

int FormReporting::HautCadreBlanc() const { return m_hautCadreBlanc; }

// The height is in twips and is added to a base of 1250, with a floor of 1750 applied in Disposer:
// 0 and 500 both put the panel's top at 1750, while 2000 puts it at 3250. The designer starts at
// 1800, so it begins to show only above 550.
void FormReporting::DefinirHautCadreBlanc(int twips) {
  m_hautCadreBlanc = twips;
  Disposer();
}

// The tree panel at the left at full height; the "Exploiter" panel, the
// title, the text with its buttons at the right edge and the parameter line
// above the white panel, whose top decides how much of the designer shows.
void FormReporting::Disposer() {
  const int largeur = width();
  const int hauteur = height();
  const int gauche = VersPixels(3300);
  m_cadre1->setGeometry(0, 0, gauche - VersPixels(60), hauteur);
  m_arbre->setGeometry(VersPixels(60), VersPixels(360), m_cadre1->width() - VersPixels(120),
                       std::max(0, hauteur - VersPixels(840)));
  if (auto* nouveau = m_cadre1->findChild<QLabel*>(QStringLiteral("NouveauRapport")))
    nouveau->move(VersPixels(120), hauteur - VersPixels(400));

  m_cadre2->setGeometry(gauche, 0, VersPixels(1500), VersPixels(1700));
  int y = VersPixels(360);
  for (const char* nom : {"Label3", "Label6", "Label9", "LabelImprimer"}) {
    if (auto* libelle = m_cadre2->findChild<QLabel*>(QLatin1String(nom))) libelle->move(VersPixels(200), y);
    y += VersPixels(300);
  }

  const int texte = gauche + VersPixels(1600);
  const int droite = largeur;
  if (auto* intitule = findChild<QLabel*>(QStringLiteral("LabelTitre"))) intitule->move(texte, VersPixels(60));
  // The widths are what is left of the window after fixed margins; the floor of zero keeps a
  // narrow window from producing a negative size.
  m_titre->setGeometry(texte + VersPixels(600), VersPixels(30), std::max(0, droite - texte - VersPixels(3400)), VersPixels(300));
  m_requete->setGeometry(texte, VersPixels(400), std::max(0, droite - texte - VersPixels(2800)), VersPixels(900));
  m_soumettre->setGeometry(droite - VersPixels(2700), VersPixels(400), VersPixels(1100), VersPixels(360));
  m_valider->setGeometry(droite - VersPixels(1500), VersPixels(400), VersPixels(1100), VersPixels(360));
  if (auto* m = findChild<QLabel*>(QStringLiteral("Modifier0"))) m->move(droite - VersPixels(2700), VersPixels(900));
  if (auto* m = findChild<QLabel*>(QStringLiteral("Modifier1"))) m->move(droite - VersPixels(1450), VersPixels(900));
  m_libelleParam->setGeometry(texte, VersPixels(1380), VersPixels(2400), VersPixels(300));
  m_param->setGeometry(texte + VersPixels(2450), VersPixels(1350), VersPixels(2400), VersPixels(300));
  m_validerSaisie->setGeometry(texte + VersPixels(4900), VersPixels(1350), VersPixels(500), VersPixels(300));
  m_comptage->move(texte + VersPixels(5600), VersPixels(1380));
  DisposerConception(texte, VersPixels(1800));

  // The white panel: below the lines above in list mode, lower in design
  // mode, never over the "Exploiter" panel.
  const int haut = std::max(VersPixels(m_hautCadreBlanc) + VersPixels(1250), VersPixels(1750));
  m_cadreBlanc->setGeometry(gauche, haut, std::max(0, largeur - gauche), std::max(0, hauteur - haut));
  m_navigateur->setGeometry(VersPixels(120), VersPixels(120), std::max(0, m_cadreBlanc->width() - VersPixels(240)),
                            std::max(0, m_cadreBlanc->height() - VersPixels(520)));
  const int bas = m_navigateur->geometry().bottom() + VersPixels(60);
  m_limite->move(VersPixels(120), bas);
  // The pages and the run in progress on the same line, at the right.
  int x = m_navigateur->geometry().right();
  // Placed from the right edge leftwards, so the order of this list is the reverse of the order on
  // screen. Hidden widgets take their room too, which keeps a button from landing on another when
  // it appears. The sizes are adjusted first because the captions change from one result to the
  // next.
  for (QWidget* w : std::initializer_list<QWidget*>{m_pageSuivante, m_positionPage, m_pagePrecedente, m_interrompre, m_duree}) {
    w->adjustSize();
    x -= w->width();
    w->move(x, bas);
    x -= VersPixels(120);
  }
}

void FormReporting::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Disposer();
}

// The first showing does the loading, and m_charge is set before anything else so that a second
// show event, even one arriving during processEvents, does not repeat it.
void FormReporting::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  if (m_charge) return;
  m_charge = true;
  OccuperLaZoneDesEcrans(this);
  DefinirHautCadreBlanc(kHautListe);
  m_navigateur->setSource(QUrl::fromLocalFile(PageAccueil()));
  m_pageAffichee.clear();
  // Lets the window and its home page be painted before the reports are read from the base.
  QApplication::processEvents();
  InitListeReq();
  // Set last: until then ExecuterRequete returns at once, so an event handled during the loading
  // cannot start a run.
  m_ecranCharge = true;
}

bool FormReporting::eventFilter(QObject* objet, QEvent* evenement) {
  // Handles the labels made by Cliquable. A release of another button is swallowed without running
  // the action.
  if (evenement->type() == QEvent::MouseButtonRelease && m_clics.contains(objet)) {
    if (static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) m_clics.value(objet)();
    return true;
  }
  // Remembers which button began the click, for TreeView1_NodeClick to decide whether the menu
  // opens. A press of another button sets it back to false.
  if (objet == m_arbre->viewport() && evenement->type() == QEvent::MouseButtonPress)
    m_clicDroit = static_cast<QMouseEvent*>(evenement)->button() == Qt::RightButton;
  if (objet == m_arbre->viewport() && evenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::RightButton) {
    // A right click opens the report under the mouse as a left one does.
    if (QTreeWidgetItem* noeud = m_arbre->itemAt(static_cast<QMouseEvent*>(evenement)->position().toPoint()))
      TreeView1_NodeClick(noeud);
    return true;
  }
  if (evenement->type() == QEvent::MouseButtonRelease) {
    // The tick is toggled by the list once the release is handled: the text
    // is built after it.
    if (objet == m_champsT1->viewport()) {
      // A new choice of fields in the first table ends the count mode before the text is rebuilt.
      // setChecked does not emit clicked, so Comptage_Click is not called by this line.
      m_comptage->setChecked(false);
      QTimer::singleShot(0, this, &FormReporting::ConstruireRequete);
    } else if (objet == m_champsT2->viewport()) {
      QTimer::singleShot(0, this, &FormReporting::ConstruireRequete);
    } else if (const qsizetype i = m_conditions.indexOf(static_cast<QRadioButton*>(objet)); i >= 0) {
      // An event filter sees the mouse events of disabled widgets as well, hence the test. Acting
      // on the mouse release rather than on the checked state also means that the setChecked of
      // AfficherRapport does not rewrite the text just loaded.
      if (m_conditions[i]->isEnabled()) QTimer::singleShot(0, this, [this, i] { Condition_MouseUp(int(i)); });
    }
  }
  // The two drop-down lists close when they lose the focus or on Escape. The event is not consumed
  // and still reaches the list.
  if ((objet == m_listeTables || objet == m_listeChamps) &&
      (evenement->type() == QEvent::FocusOut ||
       (evenement->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Escape)))
    static_cast<QWidget*>(objet)->hide();
  if (objet == m_param && evenement->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent*>(evenement)->key();
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
      // Return in Param runs the report directly, without the checks made by the OK and Soumettre
      // buttons.
      ExecuterRequete();
      return true;
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

// ------------------------------------------------------------------ the tree

void FormReporting::InitListeReq() {
  m_arbre->clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  // When the base cannot be opened or read, Noeuds is given an empty list, and the old tree,
  // already cleared, is not put back.
  const std::optional<QList<Rapports::Rapport>> rapports = base ? Rapports::Lire(*base) : std::nullopt;
  QHash<QString, QTreeWidgetItem*> categories;
  for (const Rapports::Noeud& n : Rapports::Noeuds(rapports.value_or(QList<Rapports::Rapport>()))) {
    // A child finds its category in the hash, so Noeuds must list a category before its reports.
    // For an unknown parent the lookup gives null, and the node would be attached to no tree.
    QTreeWidgetItem* noeud = n.parent.isEmpty() ? new QTreeWidgetItem(m_arbre) : new QTreeWidgetItem(categories.value(n.parent));
    noeud->setText(0, n.texte);
    Arbres::DefinirCle(*noeud, n.cle);
    (void)Arbres::DefinirImage(*m_arbre, *noeud, n.image);
    Arbres::DefinirCouleurTexte(*noeud, n.couleur);
    if (n.parent.isEmpty()) {
      categories.insert(n.cle, noeud);
      noeud->setExpanded(true);
    } else {
      // The report's text travels with its node, and TreeView1_NodeClick shows it before asking
      // the base.
      noeud->setData(0, Qt::UserRole, n.contenu);
    }
  }
  (void)Arbres::SauverArbre(*m_arbre, kListeRapports);
}

void FormReporting::ViderRapport() {
  m_navigateur->setHtml(QString());
  m_pageAffichee.clear();
  m_titre->clear();
  m_table1->clear();
  m_table2->clear();
  m_champCond->clear();
  m_champRupture->clear();
  m_champsT1->clear();
  m_champsT2->clear();
  // Param and its label are emptied after ChampCond on purpose: clearing that box emits
  // textChanged, which can write to both of them through DefinirCritere.
  m_param->clear();
  m_requete->clear();
  m_libelleParam->clear();
  m_titre->setFocus();
}

void FormReporting::TreeView1_NodeClick(QTreeWidgetItem* noeud) {
  // A category node opens nothing.
  if (!noeud || !noeud->parent()) return;
  // Everything is emptied first so that nothing of the previous report remains in the designer if
  // the new text cannot be read back.
  ViderRapport();
  m_titre->setText(noeud->text(0));
  // The text kept in the node is shown at once. AfficherRapport then replaces it with the one in
  // the base, or leaves it in place when the base gives none.
  m_requete->setPlainText(noeud->data(0, Qt::UserRole).toString());
  AfficherRapport(noeud->text(0));
  QApplication::processEvents();
  // The menu opens only after AfficherRapport has filled the title and text its entries work on.
  // The flag is cleared first, so a later call that does not come from a right click opens no
  // menu.
  if (m_clicDroit) {
    m_clicDroit = false;
    m_menu->popup(QCursor::pos());
  }
}

void FormReporting::AfficherRapport(const QString& nom) {
  // Reads the report again by its title instead of trusting the tree, then fills the designer from
  // the text and runs it. Without a text in the base, it returns with the boxes untouched and
  // nothing run.
  const std::shared_ptr<Base> base = OuvrirBase();
  const std::optional<QString> texte = base ? Rapports::Texte(*base, nom) : std::nullopt;
  if (!texte) return;
  const bool charge = m_ecranCharge;
  // Blocks ExecuterRequete while the boxes are being filled. The earlier value is put back rather
  // than true, so a screen still loading stays blocked.
  m_ecranCharge = false;
  m_titre->setText(nom);
  m_requete->setPlainText(*texte);
  m_req->setText(TraitementChaines::NormaliserTexte(QString(*texte).replace(QStringLiteral(" * "), QStringLiteral(" ALL "))));
  const ConceptionRapport::Relecture lue = ConceptionRapport::Relire(*texte);
  if (lue.bouton >= 0) {
    m_conditions[lue.bouton]->setChecked(true);
    // The operator goes in before ChampCond is set below, because the textChanged of ChampCond
    // reads it to build the criterion's label.
    m_libCond->setText(lue.libCond);
  }
  if (!lue.champCond.isEmpty()) m_champCond->setText(lue.champCond);
  // The tables named by the text, as the base spells them: a name it does
  // not hold leaves the designer disabled.
  m_table1->setText(lue.table1);
  m_table2->setText(lue.table2);
  bool tables = ChargerChamps(m_table1, m_champsT1);
  // ChargerChamps stands first in the expression so that the second table is loaded even when the
  // first has failed; the other way round, the && would skip it.
  if (!lue.table2.isEmpty()) tables = ChargerChamps(m_table2, m_champsT2) && tables;
  else m_champsT2->clear();
  for (QListWidget* liste : {m_champsT1, m_champsT2})
    for (int i = 0; i < liste->count(); ++i) {
      QListWidgetItem* champ = liste->item(i);
      // The field name is put in upper case before the search, so motsChamps has to hold
      // upper-case words for a field to be ticked.
      const bool coche = lue.toutCoche || lue.motsChamps.contains(champ->text().toUpper());
      champ->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
    }
  m_req->setText(TraitementChaines::NormaliserTexte(*texte));
  // The designer opens only if Relire could express the whole choice and the named tables were
  // found in the base. Otherwise the report still runs, but its text is changed by hand.
  ActiverConception(lue.conception && tables);
  m_ecranCharge = charge;
  m_param->setFocus();
  // Comes after m_ecranCharge has been restored; placed earlier, the run would be refused by the
  // guard in ExecuterRequete.
  ExecuterRequete();
}

void FormReporting::NouveauRapport_Click() {
  ViderRapport();
  ActiverConception(true);
  DefinirHautCadreBlanc(kHautNouveau);
  m_navigateur->setSource(QUrl::fromLocalFile(PageAccueil()));
  m_pageAffichee.clear();
}

void FormReporting::MenuReportingModif_Click() {
  // Modifying only uncovers the designer by lowering the white panel: the boxes were already
  // filled when the report was opened.
  if (m_requete->toPlainText().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner une requête"), 0);
    return;
  }
  DefinirHautCadreBlanc(kHautModification);
}

void FormReporting::Valider_Click() {
  // The report running holds the file's read lock, which the save would
  // wait for: it stops first.
  Interrompre();
  const QString texte = m_requete->toPlainText();
  if (!VerifierRequete(texte)) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // On the three refusals the text and the title stay as typed, so the user can correct them and
  // save again. Only a save that succeeded goes on to rebuild the tree.
  switch (Rapports::Sauver(*base, m_titre->text(), texte)) {
    case Rapports::Sauvegarde::TitreVide:
      AfficherMessage(QStringLiteral("Vous devez renseigner le titre de votre requete"), 0);
      m_titre->setFocus();
      return;
    case Rapports::Sauvegarde::TitreTropLong:
      AfficherMessage(QStringLiteral("Le titre de la requête ne peut pas dépasser 50 caractères."), 0);
      m_titre->setFocus();
      return;
    case Rapports::Sauvegarde::Echec:
      AfficherMessage(TexteEchecEcriture(base->DerniereErreur()), 0);
      return;
    case Rapports::Sauvegarde::Faite:
      break;
  }
  InitListeReq();
  // The company screen is told to reload its filters when the saved text names the companies
  // table. The text is put in lower case first, so "FROM Societes" and "from SOCIETES" both count.
  if (texte.toLower().contains(u"societes"))
    Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::ChargerFiltres);
}

void FormReporting::MenuReportingSuppr_Click() {
  if (m_requete->toPlainText().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner une requête"), 0);
    return;
  }
  if (AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cette requête ?"), 1) != 1) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // The report is designated by the content of the title box, not by the node selected in the
  // tree. The tree is reloaded even after a failure, which shows what the base really holds.
  if (!Rapports::Supprimer(*base, m_titre->text())) AfficherMessage(TexteEchecEcriture(base->DerniereErreur()), 0);
  InitListeReq();
}

// ------------------------------------------------------------------ running

void FormReporting::DefinirCritere(const QString& libelle) {
  // Sets the criterion's label and guesses a value for Param from words found in it, in any case.
  // The tests follow one another without else, so the last match wins: a label with both "UTIL"
  // and "CATEG" ends with the category. A label that matches nothing keeps the present Param, and
  // an empty one clears it.
  m_libelleParam->setText(libelle);
  const QString haut = libelle.toUpper();
  if (libelle.isEmpty()) m_param->clear();
  // Proposes the day five days before today: on the 12th of a month, Param receives the 7th.
  if (haut.contains(u"DATE")) m_param->setText(Horloge::Aujourdhui().addDays(-5).toString(QStringLiteral("dd/MM/yyyy")));
  if (haut.contains(u"UTIL") || haut.contains(u"PROPRI")) m_param->setText(Principale::Utilisateur());
  if (haut.contains(u"CATEG")) m_param->setText(Contexte::Societe().Categorie());
}

DemandeRequete FormReporting::Demande() const {
  // A snapshot of the boxes, taken so that a run no longer depends on what the user types while it
  // lasts. The paging fields are left at their defaults: ExecuterRequete sets the page size
  // itself, and Label6_Click exports without setting one.
  DemandeRequete demande;
  demande.texte = m_requete->toPlainText();
  demande.param = m_param->text();
  demande.libelle = m_libelleParam->text();
  // The default is the second entry of the category list kept by the company screen. value(1)
  // gives an empty string when the list has fewer than two entries, where an index would be out of
  // range.
  demande.categorieParDefaut =
      Fenetres::Demander(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::Categories).toStringList().value(1);
  demande.limite = m_limite->isChecked();
  return demande;
}

bool FormReporting::VerifierRequete(const QString& texte) {
  // Shared by the save and the submission: the message is shown here, so a caller has only to stop
  // on false. On success it may also change the criterion's label and Param, so it must be called
  // before Demande() is read.
  const ResultatRequete essai = RequeteUtilisateur().Verifier(texte);
  if (!essai.Reussie()) {
    AfficherMessage(essai.message, 0);
    return false;
  }
  // The criterion becomes the designer's operator, with its defaults when it
  // changes.
  const QString libelle = m_libCond->text().trimmed();
  if (libelle != m_libelleParam->text()) DefinirCritere(libelle);
  return true;
}

void FormReporting::Soumettre_Click() {
  if (VerifierRequete(m_requete->toPlainText())) ExecuterRequete();
}

void FormReporting::ValiderSaisie_Click() {
  // An empty title is taken to mean that no report is selected, even if a text has been typed. The
  // text is not verified here: a refusal comes back with the result and is shown by Afficher.
  if (m_titre->text().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner une requête dans la liste."), 0);
    return;
  }
  ExecuterRequete();
}

FormReporting::~FormReporting() {
  // The screen can be destroyed from an event handled inside a run. Cancelling lets that call
  // return; its own shared pointer keeps the query object alive until then, and its QPointer tells
  // it to leave the screen alone.
  if (m_execution) m_execution->Annuler();
}

void FormReporting::closeEvent(QCloseEvent* evenement) {
  // The waiting request is dropped along with the current one. Otherwise the loop in Lancer would
  // take it up after the cancellation and run a report for a closed screen.
  m_aLancer.reset();
  Interrompre();
  QWidget::closeEvent(evenement);
}

void FormReporting::ExecuterRequete() {
  if (!m_ecranCharge) return;
  // The default a run takes while Param is empty is written into it: the
  // user sees the value the rows were selected with.
  if (m_param->text().isEmpty())
    m_param->setText(RequeteUtilisateur::ParametreParDefaut(m_libelleParam->text(), Demande().categorieParDefaut, false));
  // Demande() is read a second time, after the default has been written, so the request carries
  // the same Param as the screen.
  Lancement lancement{Demande(), m_titre->text()};
  lancement.demande.page = kLignesParPage;
  Lancer(lancement);
}

void FormReporting::Interrompre() {
  // Only asks for the stop. The tidying is done by the Lancer or PageComplete call in progress,
  // once its query returns; without a run, nothing happens.
  if (m_execution) m_execution->Annuler();
}

void FormReporting::PageSuivante() {
  // The first row of the next page must exist. If a page held 100 rows and the result 250, the
  // starts would go 0, 100, 200, and the next try would stop because 300 >= 250.
  if (!m_affiche || m_affiche->demande.premiere + kLignesParPage >= m_totalAffiche) return;
  // Starts from a copy of the request shown, so the next page belongs to the same query even if
  // the text or Param has been edited since. m_affiche itself moves only when Afficher succeeds.
  Lancement lancement = *m_affiche;
  lancement.demande.premiere += kLignesParPage;
  Lancer(lancement);
}

void FormReporting::PagePrecedente() {
  if (!m_affiche || m_affiche->demande.premiere == 0) return;
  Lancement lancement = *m_affiche;
  // Held at zero, so that a start smaller than one page cannot give a negative row.
  lancement.demande.premiere = std::max(0, lancement.demande.premiere - kLignesParPage);
  Lancer(lancement);
}

void FormReporting::MontrerExecution(bool enCours) {
  // m_execute is what keeps two runs from overlapping: Lancer and PageComplete both test it before
  // starting. It must be set back to false on each path where the screen still exists.
  m_execute = enCours;
  m_interrompre->setVisible(enCours);
  if (enCours) {
    m_secondesExecution = 0;
    m_chrono->start();
  } else {
    m_chrono->stop();
    m_duree->hide();
  }
  Disposer();
}

void FormReporting::Lancer(const Lancement& lancement) {
  // m_aLancer is a waiting place for one request, and the newest replaces the one before. If A is
  // running and B then C are asked for, B is overwritten, A is cancelled and the loop goes on with
  // C, without nesting one run inside another.
  m_aLancer = lancement;
  if (m_execute) {
    // The one running stops; the loop below then runs this one.
    Interrompre();
    return;
  }
  const QPointer<FormReporting> garde(this);
  const Sablier sablier;
  MontrerExecution(true);
  while (m_aLancer) {
    // The place is emptied before the run begins, so anything found there afterwards was asked for
    // during this run.
    const Lancement courant = *std::exchange(m_aLancer, std::nullopt);
    // The local pointer keeps the query alive while it works, even if the screen and its
    // m_execution are destroyed meanwhile.
    const auto execution = std::make_shared<RequeteUtilisateur>();
    m_execution = execution;
    const ResultatRequete resultat = execution->ExecuterSansBloquer(courant.demande);
    // The screen may have gone while the rows came.
    if (!garde) return;
    // Released before the rows are shown: from here there is nothing left to cancel, even if
    // Afficher opens a message box.
    m_execution.reset();
    // Replaced meanwhile by a run asked since: its rows are not shown.
    if (!m_aLancer) Afficher(courant, resultat);
  }
  MontrerExecution(false);
}

void FormReporting::Afficher(const Lancement& lancement, const ResultatRequete& resultat) {
  if (!resultat.Reussie()) {
    // The previous page stays shown.
    switch (resultat.etat) {
      // A cancellation was asked for by the user or by a newer request, so it needs no message.
      case ResultatRequete::Etat::Annulee: return;
      case ResultatRequete::Etat::Refusee:
      case ResultatRequete::Etat::Bloquante: AfficherMessage(resultat.message, 0); break;
      // For any other failure, only the message about a query that is too complex is shown as it
      // is; the rest are replaced by one general text.
      default:
        AfficherMessage(resultat.message == RequeteUtilisateur::kTropComplexe ? resultat.message
                                                                              : RequeteUtilisateur::kErreurExecution,
                        0);
    }
    m_param->setFocus();
    return;
  }
  const QString titre = QStringLiteral("Reporting. ") + lancement.titre;
  // Recorded only after a success: following a failure, the page buttons still move from the rows
  // that are really on screen.
  m_affiche = lancement;
  m_totalAffiche = resultat.total;
  m_pageAffichee.clear();
  // Starting at row 0 is not enough: the total must also fit in the rows received. 40 rows out of
  // 40 are a whole result, while 100 out of 250 are a first page, for which no file is written
  // yet.
  const bool entier = resultat.premiere == 0 && resultat.total <= resultat.lignes.size();
  if (entier) {
    // The whole result is in hand: its page file is written at once.
    m_pageAffichee = PageRapport::Ecrire(titre, resultat);
    if (m_pageAffichee.isEmpty()) return;
  }
  m_navigateur->setHtml(QString::fromUtf8(PageRapport::Contenu(titre, resultat)));
  const qint64 fin = resultat.premiere + resultat.lignes.size();
  m_positionPage->setText(entier ? QString()
                                 : QStringLiteral("Lignes %1 à %2 sur %3")
                                       .arg(QLocale(QLocale::French).toString(resultat.premiere + 1),
                                            QLocale(QLocale::French).toString(fin),
                                            QLocale(QLocale::French).toString(resultat.total)));
  m_pagePrecedente->setVisible(!entier);
  m_pageSuivante->setVisible(!entier);
  m_pagePrecedente->setEnabled(resultat.premiere > 0);
  m_pageSuivante->setEnabled(fin < resultat.total);
  Disposer();
}

QString FormReporting::PageComplete() {
  // m_pageAffichee doubles as a cache: when it is filled, the complete file already exists and is
  // used again. With no result shown yet there is nothing to complete, and the empty name is
  // returned.
  if (!m_pageAffichee.isEmpty() || !m_affiche) return m_pageAffichee;
  // Written from a run of every row, the first time an output asks for it.
  Lancement complet = *m_affiche;
  // The request shown may stand on a later page: it is taken back to the first row, and a page
  // size of 0 asks for all the rows. The copy leaves m_affiche, and so the position on screen,
  // unchanged.
  complet.demande.premiere = 0;
  complet.demande.page = 0;
  // Stepped like a run, which Interrompre stops; none while another runs.
  if (m_execute) return m_pageAffichee;
  const QPointer<FormReporting> garde(this);
  const Sablier sablier;
  const auto execution = std::make_shared<RequeteUtilisateur>();
  m_execution = execution;
  MontrerExecution(true);
  const ResultatRequete resultat = execution->ExecuterSansBloquer(complet.demande);
  // Tested before any member is touched, because the screen may have been destroyed during the
  // run.
  if (!garde) return QString();
  m_execution.reset();
  MontrerExecution(false);
  if (resultat.etat == ResultatRequete::Etat::Annulee) return QString();
  if (!resultat.Reussie()) {
    AfficherMessage(resultat.message.isEmpty() ? RequeteUtilisateur::kErreurExecution : resultat.message, 0);
    return QString();
  }
  m_pageAffichee = PageRapport::Ecrire(QStringLiteral("Reporting. ") + complet.titre, resultat);
  return m_pageAffichee;
}

// ------------------------------------------------------------------ designer

void FormReporting::ActiverConception(bool actif) {
  for (QWidget* w : std::initializer_list<QWidget*>{m_table1, m_table2, m_champsT1, m_champsT2, m_champCond, m_champRupture})
    w->setEnabled(actif);
  for (QRadioButton* bouton : std::as_const(m_conditions)) bouton->setEnabled(actif);
}

bool FormReporting::ChargerChamps(QLineEdit* table, QListWidget* champs) {
  // Fills a field list for the table named in the box and rewrites that name as the base spells
  // it. The list is emptied first, so on a false return no field of the former table is left to be
  // ticked.
  champs->clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  const std::optional<ConceptionRapport::Table> lue = base ? ConceptionRapport::LireTable(*base, table->text()) : std::nullopt;
  if (!lue) return false;
  table->setText(lue->nom);
  for (const QString& champ : lue->champs) {
    auto* item = new QListWidgetItem(champ, champs);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  return true;
}

void FormReporting::ImageLD_Click(int index) {
  if (index == 1 || index == 2) {
    // A second click on the arrow closes the list. This works because a label does not take the
    // focus when clicked, so the list is still open at that moment.
    if (m_listeTables->isVisible()) return m_listeTables->hide();
    QLineEdit* table = index == 1 ? m_table1 : m_table2;
    m_listeTablesPour = index;
    m_listeTables->setGeometry(table->x(), table->geometry().bottom(), table->width(), VersPixels(1600));
    m_listeTables->show();
    // Needed because the white panel was raised above its siblings and would cover the list. The
    // focus is given next, since losing it is what closes the list.
    m_listeTables->raise();
    m_listeTables->setFocus();
    return;
  }
  if (m_listeChamps->isVisible()) return m_listeChamps->hide();
  m_listeChampsPour = index;
  m_listeChamps->clear();
  for (const auto& [table, liste] : {std::pair{m_table1, m_champsT1}, std::pair{m_table2, m_champsT2}})
    for (int i = 0; i < liste->count(); ++i) {
      const QListWidgetItem* champ = liste->item(i);
      // The condition may bear on any field of either table, so each is offered with its table, as
      // in "Societes.Num". The break field is chosen among the ticked fields only, and without the
      // table name.
      if (index == 3) m_listeChamps->addItem(table->text() + u'.' + champ->text());
      else if (champ->checkState() == Qt::Checked) m_listeChamps->addItem(champ->text());
    }
  const QLabel* bouton = m_imagesLD[index];
  m_listeChamps->setGeometry(bouton->x() - VersPixels(2600), bouton->y() + VersPixels(285), VersPixels(2900), VersPixels(1600));
  m_listeChamps->show();
  m_listeChamps->raise();
  m_listeChamps->setFocus();
}

void FormReporting::ListeTables_Click() {
  // m_listeTablesPour, set when the list was opened, tells which of the two boxes receives the
  // choice, as one list serves both.
  QLineEdit* table = m_listeTablesPour == 2 ? m_table2 : m_table1;
  QListWidget* champs = m_listeTablesPour == 2 ? m_champsT2 : m_champsT1;
  if (m_listeTables->currentItem()) table->setText(m_listeTables->currentItem()->text());
  champs->clear();
  // For the second table, the entry GROUP is not used as a table name: it empties the box, and the
  // text is then built without a second table.
  if (m_listeTablesPour == 2 && table->text().toUpper() == u"GROUP") table->clear();
  if (table->text().isEmpty()) return;
  const QString nom = table->text();
  // Names of up to four letters are put in capitals and longer ones go through NomPropre. This
  // spelling is provisional: ChargerChamps replaces it with the base's own when it finds the
  // table.
  table->setText(nom.size() > 4 ? TraitementChaines::NomPropre(nom) : nom.toUpper());
  m_listeTables->hide();
  if (!ChargerChamps(table, champs)) AfficherMessage(QStringLiteral("Cette table n'est pas accessible sur cette base"), 0);
}

void FormReporting::ListeChamps_Click() {
  const QString choix = m_listeChamps->currentItem() ? m_listeChamps->currentItem()->text() : QString();
  if (m_listeChampsPour == 3) {
    m_champCond->setText(choix);
    const qsizetype point = choix.indexOf(u'.');
    // The table name is cut off for the label: "Societes.Categorie" has its point at position 8,
    // so with "=" in LibCond the label becomes "Categorie =". It contains "CATEG", so Param
    // receives the current company's category. This call comes after setText, whose textChanged
    // has already set a first label.
    DefinirCritere((point >= 0 ? choix.mid(point + 1) : choix) + u' ' + m_libCond->text());
  } else {
    m_champRupture->setText(choix);
  }
  m_listeChamps->hide();
  ConstruireRequete();
}

void FormReporting::Condition_MouseUp(int index) {
  // The operator is stored before the build, because ConstruireRequete reads LibCond and not the
  // radio buttons.
  m_libCond->setText(ConceptionRapport::OperateurDuBouton(index));
  ConstruireRequete();
}

void FormReporting::ConstruireRequete() {
  // Builds the text from the designer's boxes alone, so whatever was typed by hand in the query
  // box is replaced. Nothing is run or saved here.
  ConceptionRapport::Choix choix;
  choix.table1 = m_table1->text();
  choix.table2 = m_table2->text();
  for (const auto& [liste, coches] : {std::pair{m_champsT1, &choix.cochesT1}, std::pair{m_champsT2, &choix.cochesT2}})
    for (int i = 0; i < liste->count(); ++i)
      if (liste->item(i)->checkState() == Qt::Checked) *coches << liste->item(i)->text();
  choix.champCond = m_champCond->text();
  choix.libCond = m_libCond->text();
  choix.champRupture = m_champRupture->text();
  choix.comptage = m_comptage->isChecked();
  const QString texte = ConceptionRapport::ConstruireRequete(choix);
  m_requete->setPlainText(texte);
  // A box already ticked stays enabled even when the new text does not allow a count; greyed out,
  // it could no longer be unticked.
  m_comptage->setEnabled(ConceptionRapport::ComptagePermis(texte) || choix.comptage);
}

void FormReporting::Comptage_Click() {
  // Only ticking rebuilds the text, and only if it does not count already. Unticking leaves the
  // text as it is until the next change in the designer.
  if (m_comptage->isChecked() && !m_requete->toPlainText().contains(QStringLiteral("count(*)"))) ConstruireRequete();
}

// ------------------------------------------------------------------ outputs

void FormReporting::ImprimerRapport() {
  if (!Habilitation(Droit::ExportDonnees)) {
    AfficherMessage(QStringLiteral("Vous n'avez pas les habilitations suffisantes pour effectuer cette opération"), 0);
    return;
  }
  // Three cases: a complete page is previewed from its file; with no result shown yet, what the
  // browser holds, such as the home page, is previewed instead; if a result exists but its full
  // run was stopped or failed, nothing is printed.
  if (const QString page = PageComplete(); !page.isEmpty()) ImpressionHtml::AfficherApercuFichier(page, this);
  else if (!m_affiche) ImpressionHtml::AfficherApercuTexte(m_navigateur->toHtml(), this);
}

// Exports what the boxes say now, not the last result shown: a text or Param edited since that run
// is exported as edited.
void FormReporting::Label6_Click() { ExporterCSV(Demande()); }

void FormReporting::Label9_Click() {
  PageComplete();
  Bureautique::OuvrirExcel(PageRapport::Chemin());
}

void FormReporting::MenuReportingEmail_Click() {
  const QString composeur = QString::fromLatin1(NomsMail::FormEnvoiMail::Nom);
  QWidget* ecran = Fenetres::AuPremierPlan(composeur);
  // The composer is opened first, and if it is not available the method stops there, before any
  // complete run of the report is started.
  if (!ecran) return;
  if (auto* sujet = ecran->findChild<QLineEdit*>(QString::fromLatin1(NomsMail::FormEnvoiMail::Sujet)))
    sujet->setText(m_titre->text());
  PageComplete();
  QFile page(PageRapport::Chemin());
  // If the page file cannot be opened, the message body is left as it is, and the cursor still
  // goes to the recipient.
  if (page.open(QIODevice::ReadOnly))
    Fenetres::Appeler(composeur, NomsMail::FormEnvoiMail::SetEditorHtml, QString::fromUtf8(page.readAll()));
  if (auto* destinataire = ecran->findChild<QWidget*>(QString::fromLatin1(NomsMail::FormEnvoiMail::Destinataire)))
    destinataire->setFocus();
}

// ------------------------------------------------------------------ links

void FormReporting::WebBrowser1_Lien(const QUrl& adresse) {
  // The page has no address of its own: the link is its fragment.
  if (!adresse.hasFragment()) return;
  // The fragment is passed on still encoded, with its "#" put back, since SocieteDuLien does the
  // reading. An empty name means that the link does not lead to a company.
  const QString nom = SocieteDuLien(u'#' + adresse.fragment(QUrl::FullyEncoded));
  if (nom.isEmpty()) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // The name is bound as a parameter, so an apostrophe in it cannot break the statement. Several
  // companies may share a name: the order puts the lowest number first.
  const ValeurLue num = base->Valeur(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? ORDER BY Num"), {nom});
  if (!num.Trouvee()) return;
  m_num->setText(num.valeur.toString());
  Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("0"));
  // The list of actions is brought forward only if it is already loaded; a link does not open it.
  // The company itself is displayed last, once the screens are in place.
  if (Fenetres::EstChargee(NomsAgenda::FormListeActions::Nom)) {
    Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom);
    QApplication::processEvents();
  }
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, num.valeur.toInt());
}
