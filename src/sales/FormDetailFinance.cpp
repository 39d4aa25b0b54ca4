/*
 * Runs the editor window of one financial document. Each field is a named line edit; a handler
 * reads the boxes into an EtatFinance with Lire, lets SaisieFinance, CalculTotaux or
 * DocumentFinance change it, and writes the differences back with Appliquer. Putting a number in
 * the hidden box Num loads that document, so code that writes Num without wanting a load raises
 * m_chargement first. A one-second timer computes the line amounts and totals, and the actions
 * that cannot wait for it go through LireCalcule. Output merges the document with a template,
 * mostly into m_myTx, which is then previewed, printed or written as PDF.
 */
#include "sales/FormDetailFinance.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/BoitesEcrans.h"
#include "core/Chemins.h"
#include "core/ContexteEcrans.h"
#include "core/FusionDocuments.h"
#include "core/ImpressionHtml.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/MiroirBoites.h"
#include "core/OutilsFenetres.h"
#include "core/SortiesTx.h"
#include "core/Systeme.h"
#include "companies/NomsSocietes.h"
#include "mail/NomsMail.h"
#include "sales/ApercuFinance.h"
#include "sales/SortiesFinance.h"
#include "settings/NomsParametres.h"
#include "templates/NomsModeles.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Dates.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "platform/Twips.h"
#include "sales/CalculTotaux.h"
#include "sales/DocumentFinance.h"
#include "sales/NomsVentes.h"
#include "sales/SaisieFinance.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QApplication>
#include <QFormLayout>
#include <QMouseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

const char* const kColonnesLigne[] = {"Article", "Quantite", "Montant", "TVA", "PUHT", "TTC"};
// Same order and count as kColonnesLigne, since one index serves both. The accents make these
// UTF-8 texts, hence fromUtf8 where they are shown and fromLatin1 for the box names.
const char* const kTitresLigne[] = {"Article", "Quantité", "Prix unitaire HT", "TVA %", "Montant HT", "Montant TTC"};

// Built anew for each computation, so a changed rate, decimal count or user, or a new day, counts
// from the next tick on.
ReglagesCalcul Reglages() {
  ReglagesCalcul r;
  r.decimales = Principale::FinDeci;
  r.tauxTva = Principale::Texte(QStringLiteral("TVA"));
  r.utilisateur = Principale::Utilisateur();
  r.aujourdhui = Horloge::Aujourdhui();
  return r;
}

// The system's default printer; nullptr when none is set.
std::unique_ptr<QPrinter> ImprimanteParDefaut() {
  // Qt answers with a null info, not an error, when the system has no default printer. The caller
  // owns the printer and keeps it for as long as it prints.
  const QPrinterInfo defaut = QPrinterInfo::defaultPrinter();
  if (defaut.isNull()) return nullptr;
  return std::make_unique<QPrinter>(defaut, QPrinter::HighResolution);
}

// The answer AfficherMessage returns for OK. It equals the next constant only by value: this one
// is compared with a result, the other is passed in to ask for the OK and Cancel buttons.
constexpr int kOk = 1;
constexpr int kBoutonsOkAnnuler = 1;

}  // namespace

namespace {

// Hides the list it watches when the focus leaves it for another control of
// the program (switching to another program leaves it as it is).
class MasquageSurPerteDeFocus : public QObject {
 public:
  // The list is the parent of its watcher, so the watcher is deleted with it and nobody has to
  // keep the pointer.
  explicit MasquageSurPerteDeFocus(QWidget* liste) : QObject(liste) { liste->installEventFilter(this); }
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    // The type is tested first because only a FocusOut event may be cast to QFocusEvent.
    if (evenement->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(evenement)->reason() != Qt::ActiveWindowFocusReason)
      static_cast<QWidget*>(objet)->hide();
    // False lets the list handle the event itself as well; true would swallow its focus changes.
    return false;
  }
};

}  // namespace

// The order matters: the mirror is linked before the first box, the boxes exist before the
// handlers that look them up by name, and the PDF menu exists before the actions menu that takes
// it in.
FormDetailFinance::FormDetailFinance(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Elément financier"));
  // The amount pattern of this process, as the merges read it too.
  Principale::FormatMontant = QStringLiteral("0.") + QString(qMax(Principale::FinDeci, 0), u'0');
  // The document shown is the model's financial document on display; each
  // box joins it as it is built, before the editor's own handlers.
  MiroirBoites::Relier(this, Contexte::Finance());
  auto* disposition = new QVBoxLayout(this);

  auto* entete = new QGridLayout;
  // A field takes two grid columns, its label and its box: colonne 1 gives grid columns 2 and 3.
  const auto ajouter = [entete](int ligne, int colonne, const QString& titre, QWidget* champ) {
    entete->addWidget(new QLabel(titre), ligne, colonne * 2);
    entete->addWidget(champ, ligne, colonne * 2 + 1);
  };
  ajouter(0, 0, QStringLiteral("Société"), NouvelleBoite(QStringLiteral("Soc"), 3000));
  ajouter(1, 0, QStringLiteral("Adresse"), NouvelleBoite(QStringLiteral("DetailSoc"), 3000));
  // The type box shares its cell with an arrow button, so it is placed by hand at grid columns 2
  // and 3, which ajouter would use for colonne 1.
  auto* type = new QHBoxLayout;
  type->addWidget(NouvelleBoite(QStringLiteral("TypeDocument"), 2200));
  auto* image1 = new QToolButton;
  image1->setObjectName(QStringLiteral("Image1"));
  image1->setArrowType(Qt::DownArrow);
  type->addWidget(image1);
  entete->addWidget(new QLabel(QStringLiteral("Type")), 0, 2);
  entete->addLayout(type, 0, 3);
  ajouter(1, 1, QStringLiteral("Numéro"), NouvelleBoite(QStringLiteral("Numero")));
  ajouter(2, 0, QStringLiteral("Objet"), NouvelleBoite(QStringLiteral("Objet"), 3000));
  ajouter(2, 1, QStringLiteral("Référence"), NouvelleBoite(QStringLiteral("Reference")));
  ajouter(3, 0, QStringLiteral("Date"), NouvelleBoite(QStringLiteral("DateCreation")));
  ajouter(3, 1, QStringLiteral("Réf. interne"), NouvelleBoite(QStringLiteral("Ref")));
  ajouter(4, 0, QStringLiteral("Auteur"), NouvelleBoite(QStringLiteral("Utilisateur")));
  Boite(QStringLiteral("Numero"))->setToolTip(QStringLiteral("Numéro unique auto-incrémenté"));
  Boite(QStringLiteral("Reference"))->setToolTip(QStringLiteral("Référence externe en libre saisie"));
  Boite(QStringLiteral("Ref"))->setToolTip(QStringLiteral("Référence interne calculée"));
  disposition->addLayout(entete);
  // Hidden but full members of m_boites: Lire reads them like the others. Num is the key whose
  // change loads a document, NumSoc the company whose contacts fill the PDF menu.
  for (const char* cache : {"Num", "NumSoc"}) NouvelleBoite(QString::fromLatin1(cache))->hide();

  auto* lignes = new QGridLayout;
  ConstruireLignes(lignes);
  disposition->addLayout(lignes);

  auto* pied = new QGridLayout;
  // Same two-column layout as the header. With a button name, the box and an arrow button share
  // the cell, and the button is later found again by that name.
  const auto champPied = [this, pied](int ligne, int colonne, const QString& titre, const QString& nom,
                                      const QString& bouton = QString()) {
    pied->addWidget(new QLabel(titre), ligne, colonne * 2);
    if (bouton.isEmpty()) {
      pied->addWidget(NouvelleBoite(nom), ligne, colonne * 2 + 1);
      return;
    }
    auto* rangee = new QHBoxLayout;
    rangee->addWidget(NouvelleBoite(nom));
    auto* image = new QToolButton;
    image->setObjectName(bouton);
    image->setArrowType(Qt::DownArrow);
    rangee->addWidget(image);
    pied->addLayout(rangee, ligne, colonne * 2 + 1);
  };
  champPied(0, 0, QStringLiteral("Remise"), QStringLiteral("Remise"));
  champPied(1, 0, QStringLiteral("Remise %"), QStringLiteral("Pourcentage"));
  champPied(0, 1, QStringLiteral("Total HT"), QStringLiteral("TotalHT"));
  champPied(1, 1, QStringLiteral("Total TVA"), QStringLiteral("TVA"));
  champPied(2, 1, QStringLiteral("Total TTC"), QStringLiteral("TotalTTC"));
  champPied(0, 2, QStringLiteral("Devise"), QStringLiteral("Devise"), QStringLiteral("Image2"));
  champPied(1, 2, QStringLiteral("Conditions"), QStringLiteral("Conditions"));
  champPied(2, 2, QStringLiteral("Etat"), QStringLiteral("Etat"));
  champPied(0, 3, QStringLiteral("Si facture : réglé"), QStringLiteral("MontantRegle"));
  champPied(1, 3, QStringLiteral("Le"), QStringLiteral("DateReglement"));
  champPied(2, 3, QStringLiteral("Mode"), QStringLiteral("ModeReglement"), QStringLiteral("Image3"));
  // Not the visible box titled "Total TVA", which is named TVA. This one is a separate field that
  // still passes through Lire and Appliquer while hidden.
  NouvelleBoite(QStringLiteral("TotalTVA"))->hide();
  disposition->addLayout(pied);

  auto* boutons = new QHBoxLayout;
  auto* pdf = new QToolButton;
  pdf->setObjectName(QStringLiteral("ImgSendByMail"));
  pdf->setCursor(Qt::PointingHandCursor);
  pdf->setText(QStringLiteral("Envoyer au format PDF à ..."));
  // The menu opens as soon as the button is pressed, so no click handler is connected to it.
  pdf->setPopupMode(QToolButton::InstantPopup);
  m_menuPdf = new QMenu(pdf);
  m_menuPdf->setObjectName(QStringLiteral("MenuEnvoyerPDF"));
  pdf->setMenu(m_menuPdf);
  auto* imprimer = new QToolButton;
  imprimer->setObjectName(QStringLiteral("Imprimer"));
  imprimer->setText(QStringLiteral("Imprimer"));
  imprimer->setToolTip(QStringLiteral("Imprimer l'élément financier"));
  boutons->addWidget(imprimer);
  connect(imprimer, &QToolButton::clicked, this, &FormDetailFinance::Imprimer_Click);
  m_image4 = new QToolButton;
  m_image4->setObjectName(QStringLiteral("Image4"));
  m_image4->setText(QStringLiteral("Actions"));
  boutons->addWidget(m_image4);
  auto* valider = new QPushButton(QStringLiteral("Valider"));
  valider->setObjectName(QStringLiteral("Valider"));
  boutons->addWidget(pdf);
  boutons->addStretch(1);
  boutons->addWidget(valider);
  disposition->addLayout(boutons);

  // The five lists sit in no layout: they float over the boxes and get their place when they are
  // shown.
  m_listeArticles = NouvelleListe(QStringLiteral("ListeArticles"), {});
  m_listeArticles->setFont(QFont(QStringLiteral("Arial Narrow")));
  m_listeSoc = NouvelleListe(QStringLiteral("ListeSoc"), {});
  m_listeTypeDoc = NouvelleListe(QStringLiteral("ListeTypeDoc"), SaisieFinance::kTypesDocument);
  m_listeDevises = NouvelleListe(QStringLiteral("ListeDevises"), SaisieFinance::kDevises);
  m_listeModes = NouvelleListe(QStringLiteral("ListeModes"), SaisieFinance::kModesReglement);
  for (QListWidget* liste : {m_listeArticles, m_listeModes}) new MasquageSurPerteDeFocus(liste);

  connect(valider, &QPushButton::clicked, this, &FormDetailFinance::Valider_Click);
  // Must come after m_menuPdf is created, because the actions menu takes that same menu as a
  // submenu.
  ConstruireMenuFacture();
  connect(m_image4, &QToolButton::clicked, this, &FormDetailFinance::Image4_Click);
  connect(image1, &QToolButton::clicked, this, [this] {
    m_listeDevises->hide();
    BasculerListe(m_listeTypeDoc);
  });
  // findChild works here because addLayout on the window's layout has already made the footer
  // buttons children of the window; before that call they had no parent.
  connect(findChild<QToolButton*>(QStringLiteral("Image2")), &QToolButton::clicked, this,
          [this] { BasculerListe(m_listeDevises); });
  connect(findChild<QToolButton*>(QStringLiteral("Image3")), &QToolButton::clicked, this,
          [this] { BasculerListe(m_listeModes); });
  // The list button follows the article line that has the focus.
  m_suiviFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* maintenant) {
    // Finds which of the nine article boxes received the focus; a focus anywhere else leaves the
    // target line and the button where they were.
    for (int i = 1; i <= 9; ++i) {
      QLineEdit* article = Boite(QStringLiteral("Article%1").arg(i));
      if (maintenant != article) continue;
      m_ligneListe = i;
      const QPoint haut = article->mapTo(this, QPoint(0, 0));
      // Only the height follows the line; the x the grid gave the button stays.
      m_boutonListe->move(m_boutonListe->x(), haut.y());
    }
  });
  // textChanged, unlike the textEdited used for the other boxes, is also raised by setText. That
  // is what lets OuvrirDocument load a document simply by writing its number.
  connect(Boite(QStringLiteral("Num")), &QLineEdit::textChanged, this, &FormDetailFinance::Num_Change);
  // What the user types makes the shown document differ from its row.
  for (QLineEdit* boite : std::as_const(m_boites))
    connect(boite, &QLineEdit::textEdited, this, [this] { m_modifie = true; });
  // textEdited is raised by the user's typing only. Texts written by Appliquer therefore start no
  // company search and no further computation, and do not mark the document as changed.
  connect(Boite(QStringLiteral("Soc")), &QLineEdit::textEdited, this, &FormDetailFinance::Soc_KeyUp);
  connect(Boite(QStringLiteral("TypeDocument")), &QLineEdit::textEdited, this, [this] { ConstruireMenuPdf(); });
  // Read, change, write back. CalculerTotaux is not called here: the totals follow at the next
  // tick of the timer.
  connect(Boite(QStringLiteral("Pourcentage")), &QLineEdit::textEdited, this, [this] {
    EtatFinance etat = Lire();
    SaisieFinance::RemiseDuPourcentage(etat, Principale::FinDeci);
    Appliquer(etat, false);
  });
  connect(Boite(QStringLiteral("MontantRegle")), &QLineEdit::textEdited, this, [this] {
    // Only the user's changes: a loaded document keeps its stored state.
    EtatFinance etat = Lire();
    SaisieFinance::MontantRegleChange(etat, Horloge::Aujourdhui());
    Appliquer(etat, false);
  });
  // The common path of a pick in any of the five lists. m_modifie is set by hand because Appliquer
  // writes with setText, which does not raise the textEdited that sets it for typed text.
  const auto choix = [this](QListWidget* liste, auto action) {
    connect(liste, &QListWidget::itemClicked, this, [this, liste, action](QListWidgetItem* item) {
      EtatFinance etat = Lire();
      action(etat, item);
      Appliquer(etat, false);
      m_modifie = true;
      liste->hide();
    });
  };
  choix(m_listeTypeDoc, [](EtatFinance& e, QListWidgetItem* i) { SaisieFinance::ChoisirTypeDocument(e, i->text()); });
  choix(m_listeDevises, [](EtatFinance& e, QListWidgetItem* i) { e.Definir(QStringLiteral("Devise"), i->text()); });
  choix(m_listeModes, [](EtatFinance& e, QListWidgetItem* i) {
    SaisieFinance::ChoisirModeReglement(e, i->text(), Horloge::Aujourdhui());
  });
  // The article goes to the line m_ligneListe points at, kept up to date by the focus, the cursor
  // and the typing in the article boxes. The general VAT rate is passed along as text.
  choix(m_listeArticles, [this](EtatFinance& e, QListWidgetItem* i) {
    SaisieFinance::ChoisirArticle(e, m_ligneListe, SaisieFinance::LireArticle(i->text()), Principale::Texte(QStringLiteral("TVA")));
  });
  // The shown name alone does not identify a company: its number travels in the item's UserRole,
  // where Soc_KeyUp put it.
  choix(m_listeSoc, [](EtatFinance& e, QListWidgetItem* i) {
    e.Definir(QStringLiteral("Soc"), i->text());
    e.Definir(QStringLiteral("NumSoc"), i->data(Qt::UserRole).toString());
    // If the database does not open, the name and number are still taken and the address box keeps
    // its text.
    if (const std::shared_ptr<Base> base = OuvrirBase())
      e.Definir(QStringLiteral("DetailSoc"), SaisieFinance::DetailSociete(*base, i->data(Qt::UserRole).toLongLong()));
  });
  // A second slot on the same signal. Qt calls slots in the order they were connected, so the one
  // made by choix has already written NumSoc when the menu is rebuilt from it.
  connect(m_listeSoc, &QListWidget::itemClicked, this, [this] {
    ConstruireMenuPdf();
    Boite(QStringLiteral("Article1"))->setFocus();
  });

  // Read once for the life of the window. The list must keep the order of m_historique:
  // Article_KeyUp uses a position in the history as a row of the list.
  if (const std::shared_ptr<Base> base = OuvrirBase()) {
    m_historique = SaisieFinance::HistoriqueArticles(*base, Principale::Chemin, Horloge::Maintenant());
    m_listeArticles->addItems(m_historique);
  }
  ConstruireMenuPdf();
  // Quantities, prices and rates have no handler that computes, so this tick is what brings the
  // amounts up to date while the user types. The first one comes a second after the opening.
  m_minuterie = new QTimer(this);
  m_minuterie->setObjectName(QStringLiteral("Timer2"));
  m_minuterie->setInterval(1000);
  connect(m_minuterie, &QTimer::timeout, this, &FormDetailFinance::CalculerTotaux);
  m_minuterie->start();
  // Sizes are written in twips, 1440 to the inch, and converted for the screen.
  resize(Twips::VersPixels(11500), Twips::VersPixels(8600));
  Fenetres::CentrerSurPrincipaleALOuverture(this);
  TraduireForm(this);
  MiroirBoites::Relier(this, Contexte::Finance());
}

// The focus moves while the child boxes are deleted; the watcher would read
// boxes that are already gone.
FormDetailFinance::~FormDetailFinance() { disconnect(m_suiviFocus); }

void FormDetailFinance::mousePressEvent(QMouseEvent* evenement) {
  // Reached by presses on the window itself or on a child that does not take them, such as a
  // label. The article list opened by typing does not have the focus, so losing the focus cannot
  // close it and this press does. The payment modes list is left to its focus watcher.
  for (QListWidget* liste : {m_listeArticles, m_listeTypeDoc, m_listeDevises}) liste->hide();
  QWidget::mousePressEvent(evenement);
}

// The load happens inside setText, through Num_Change. Writing the number already in the box
// raises no signal, so it does not read the row again.
void FormDetailFinance::OuvrirDocument(const QString& num) { Boite(QStringLiteral("Num"))->setText(num); }

// Written with setText, so no search starts and the document does not count as changed by the
// user. The PDF menu is not rebuilt here.
void FormDetailFinance::PrendreSociete(const QString& numSoc, const QString& raisonSociale, const QString& detail) {
  Boite(QStringLiteral("NumSoc"))->setText(numSoc);
  Boite(QStringLiteral("Soc"))->setText(raisonSociale);
  Boite(QStringLiteral("DetailSoc"))->setText(detail);
}

// Leaves Num and NumSoc as they are: only the texts shown, the author and today's date are filled
// in.
void FormDetailFinance::NouveauDocument(const QString& raisonSociale, const QString& detail) {
  Boite(QStringLiteral("Soc"))->setText(raisonSociale);
  Boite(QStringLiteral("DetailSoc"))->setText(detail);
  Boite(QStringLiteral("Utilisateur"))->setText(Principale::Utilisateur());
  Boite(QStringLiteral("DateCreation"))->setText(Dates::DateDuJour());
}

// The type is written in any case, the company only with a number above zero: "", "0", "-1" or a
// text that is no number leave both company boxes alone. Not to be confused with the overload
// without arguments, which merges the document for output.
void FormDetailFinance::PreparerDocument(const QString& type, const QString& numSoc, const QString& raisonSociale) {
  Boite(QStringLiteral("TypeDocument"))->setText(type);
  if (numSoc.toLongLong() <= 0) return;
  Boite(QStringLiteral("NumSoc"))->setText(numSoc);
  Boite(QStringLiteral("Soc"))->setText(raisonSociale);
}

// Changes the name shown and nothing else; the company number behind it stays.
void FormDetailFinance::NommerSociete(const QString& raisonSociale) { Boite(QStringLiteral("Soc"))->setText(raisonSociale); }

// The one place where boxes are made: the name is at once the object name, the key in m_boites and
// the field name in EtatFinance. It must be unique, as a second box of the same name would take
// the first one's place in m_boites, and Lire would no longer see the first.
QLineEdit* FormDetailFinance::NouvelleBoite(const QString& nom, int largeur) {
  auto* boite = new QLineEdit(this);
  boite->setObjectName(nom);
  boite->setMinimumWidth(Twips::VersPixels(largeur));
  MiroirBoites::Ajouter(boite, Contexte::Finance());
  m_boites.insert(nom, boite);
  return boite;
}

// Starts hidden; BasculerListe, Soc_KeyUp or Article_KeyUp gives the list its geometry before
// showing it.
QListWidget* FormDetailFinance::NouvelleListe(const QString& nom, const QStringList& items) {
  auto* liste = new QListWidget(this);
  liste->setObjectName(nom);
  liste->addItems(items);
  liste->hide();
  return liste;
}

// Makes nine lines of six boxes. Row 0 holds the titles and column 0 the line numbers, so line i,
// column c lands at row i, column c + 1: "PUHT3" (c = 4) is at row 3, column 5.
void FormDetailFinance::ConstruireLignes(QGridLayout* grille) {
  for (int c = 0; c < 6; ++c) grille->addWidget(new QLabel(QString::fromUtf8(kTitresLigne[c])), 0, c + 1);
  m_boutonListe = new QToolButton(this);
  m_boutonListe->setObjectName(QStringLiteral("BoutonListe"));
  m_boutonListe->setArrowType(Qt::DownArrow);
  for (int i = 1; i <= 9; ++i) {
    grille->addWidget(new QLabel(QString::number(i)), i, 0);
    for (int c = 0; c < 6; ++c) {
      QLineEdit* boite =
          NouvelleBoite(QString::fromLatin1(kColonnesLigne[c]) + QString::number(i), c == 0 ? 3600 : 1000);
      grille->addWidget(boite, i, c + 1);
      // The last two columns are results. Read-only stops the typing, while the setText of the
      // timer's computation still gets through.
      if (c >= 4) boite->setReadOnly(true);
    }
    QLineEdit* article = Boite(QStringLiteral("Article%1").arg(i));
    connect(article, &QLineEdit::textEdited, this, [this, i] { Article_KeyUp(i); });
    // Moving the cursor in an article box makes that line the target of the list, even when
    // nothing is typed.
    connect(article, &QLineEdit::cursorPositionChanged, this, [this, i] { m_ligneListe = i; });
  }
  // Column 7 is the first one free after the six boxes. Row 1 is only the starting place: the
  // focus handler moves the button.
  grille->addWidget(m_boutonListe, 1, 7);
  connect(m_boutonListe, &QToolButton::clicked, this, [this] {
    m_listeDevises->hide();
    BasculerListe(m_listeArticles);
  });
}

// Takes every box, hidden ones included, under its own name. The result is a copy: changing it
// does nothing on screen until Appliquer.
EtatFinance FormDetailFinance::Lire() const {
  EtatFinance etat;
  for (auto it = m_boites.constBegin(); it != m_boites.constEnd(); ++it) etat.Definir(it.key(), it.value()->text());
  return etat;
}

// Writes only the boxes whose text differs. Without that test each tick would rewrite the box
// being typed in and throw its cursor to the end. With compter, the writes made by the computation
// are counted; the other callers pass false.
void FormDetailFinance::Appliquer(const EtatFinance& etat, bool compter) {
  for (auto it = m_boites.constBegin(); it != m_boites.constEnd(); ++it) {
    const QString texte = etat.Texte(it.key());
    if (it.value()->text() == texte) continue;
    if (it.key() == u"Num") continue;  // writing the key loads the document
    it.value()->setText(texte);
    if (compter) ++m_ecrituresEcran;
  }
}

// Runs at each tick and on demand. When the computed texts equal those shown, no box is touched
// and the counter stays the same.
void FormDetailFinance::CalculerTotaux() {
  EtatFinance etat = Lire();
  CalculTotaux(etat, Reglages());
  Appliquer(etat, true);
}

// Every save, conversion and output starts from computed fields: a document
// opened less than a second ago has not had its first tick yet (line
// amounts and VAT still empty, totals not in the display pattern).
EtatFinance FormDetailFinance::LireCalcule() {
  // The boxes are read again after the computation, so the state returned is what the user sees,
  // hidden fields included.
  CalculerTotaux();
  return Lire();
}

void FormDetailFinance::Num_Change() {
  // Raised by Terminer and by the printing of all invoices while they write or clear boxes
  // themselves.
  if (m_chargement) return;
  const QString num = Boite(QStringLiteral("Num"))->text();
  if (num.isEmpty()) return;
  // Charger works on a state read from the boxes. Nothing goes back to the screen unless it
  // reports the row found, so an unknown number leaves the other boxes as they were.
  EtatFinance etat = Lire();
  const DocumentFinance::Chargement chargement = DocumentFinance::Charger(etat, num.toLongLong());
  if (!chargement.trouve) return;
  // Appliquer skips Num, which already holds the number; writing it would be the start of another
  // load. The screen now equals the row, hence the cleared flag.
  Appliquer(etat, false);
  m_modifie = false;
  m_menuFacture->findChild<QAction*>(QStringLiteral("MenuImprimerToutesFactures"))
      ->setEnabled(chargement.imprimerToutesFactures);
  // Only after Appliquer, since the menu is built from the company number in the box.
  ConstruireMenuPdf();
}

void FormDetailFinance::ConstruireMenuPdf() {
  // The addresses of the document's own company, once it is known.
  m_menuPdf->clear();
  // Emptied together with the menu and before the database is opened: if that fails, no old
  // contact number is left beside an empty menu.
  m_numerosContacts.clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const SaisieFinance::Destinataires d =
      SaisieFinance::ContactsDuDocument(*base, Boite(QStringLiteral("NumSoc"))->text().toLongLong());
  // The index i ties three things together: the menu entry, its address and its contact number.
  // Keep the entries in the order of d.adresses, with nothing inserted between them.
  for (int i = 0; i < d.adresses.size(); ++i) {
    QAction* entree = m_menuPdf->addAction(d.adresses.at(i));
    entree->setObjectName(QStringLiteral("MenuEnvoiItemPDF_%1").arg(i));
    connect(entree, &QAction::triggered, this, [this, i] { MenuEnvoiItemPDF_Click(i); });
  }
  m_numerosContacts = d.numeros;
  // Offered when the document's company has someone to mail it to.
  if (auto* bouton = findChild<QToolButton*>(QStringLiteral("ImgSendByMail"))) bouton->setVisible(!d.adresses.isEmpty());
}

// Shares its ending with the conversions: DocumentFinance does the work on the state and its
// answer tells whether the window closes.
void FormDetailFinance::Valider_Click() {
  EtatFinance etat = Lire();
  // Noted before the call, because Terminer compares it with the number the state holds afterwards
  // to see whether the document has just received its first one.
  const QString numAvant = etat.Texte(QStringLiteral("Num"));
  // Terminer takes etat by reference, so it sees what Valider wrote in it although both are
  // arguments of the same call.
  Terminer(etat, numAvant, DocumentFinance::Valider(etat));
}

void FormDetailFinance::ConstruireMenuFacture() {
  m_menuFacture = new QMenu(this);
  m_menuFacture->setObjectName(QStringLiteral("MenuFacture"));
  // The object name given here is how Num_Change, PreparerMenuFacture and ProposerAvoir find an
  // entry again; renaming one means changing them too.
  const auto entree = [this](const char* nom, const char* titre) {
    QAction* action = m_menuFacture->addAction(QString::fromUtf8(titre));
    action->setObjectName(QString::fromLatin1(nom));
    return action;
  };
  QAction* imprimer = entree("MenuImprimerElement", "Imprimer l'élément financier (avec aperçu)");
  // The default entry is only drawn as such; it is not run when the menu opens.
  m_menuFacture->setDefaultAction(imprimer);
  connect(imprimer, &QAction::triggered, this, &FormDetailFinance::MenuImprimerElement_Click);
  connect(entree("MenuConvertirPDF", "Convertir au format PDF (avec édition)"), &QAction::triggered, this,
          &FormDetailFinance::MenuConvertirPDF_Click);
  m_menuFacture->addSeparator()->setObjectName(QStringLiteral("MenuTiret"));
  connect(entree("MenuCreerFacture", "Créer la facture correspondante"), &QAction::triggered, this,
          &FormDetailFinance::MenuCreerFacture_Click);
  connect(entree("MenuCreerAvoir", "Créer l'avoir correspondant"), &QAction::triggered, this,
          &FormDetailFinance::MenuCreerAvoir_Click);
  connect(entree("MenuAnnulerElement", "Annuler l'élément financier"), &QAction::triggered, this,
          &FormDetailFinance::MenuAnnulerElement_Click);
  connect(entree("MenuSupprimerFinance", "Supprimer"), &QAction::triggered, this,
          &FormDetailFinance::MenuSupprimerFinance_Click);
  m_menuPdf->setTitle(QStringLiteral("Envoyer au format PDF à ..."));
  // The same menu object as behind the mail button, so one rebuild in ConstruireMenuPdf serves
  // both places.
  m_menuFacture->addMenu(m_menuPdf);
  m_menuFacture->addSeparator()->setObjectName(QStringLiteral("TR6"));
  QAction* toutes = entree("MenuImprimerToutesFactures", "Imprimer toutes les factures");
  // Offered once an invoice is shown.
  toutes->setEnabled(false);
  connect(toutes, &QAction::triggered, this, &FormDetailFinance::MenuImprimerToutesFactures_Click);
}

// Run before each showing of the menu, because the type may have been typed or picked since the
// last one.
void FormDetailFinance::PreparerMenuFacture() {
  const DocumentFinance::EntreesActions entrees = DocumentFinance::EntreesPourType(Boite(QStringLiteral("TypeDocument"))->text());
  m_menuFacture->findChild<QAction*>(QStringLiteral("MenuCreerFacture"))->setEnabled(entrees.creerFacture);
  m_menuFacture->findChild<QAction*>(QStringLiteral("MenuCreerAvoir"))->setEnabled(entrees.creerAvoir);
}

void FormDetailFinance::Image4_Click() {
  PreparerMenuFacture();
  m_menuFacture->popup(m_image4->mapToGlobal(QPoint(0, 0)));
}

// Starts from computed amounts, then Terminer shows the state CreerFacture leaves and closes the
// window if it returned true. The credit note and the cancellation below follow the same path.
void FormDetailFinance::MenuCreerFacture_Click() {
  EtatFinance etat = LireCalcule();
  const QString numAvant = etat.Texte(QStringLiteral("Num"));
  Terminer(etat, numAvant, DocumentFinance::CreerFacture(etat, Horloge::Aujourdhui()));
}

void FormDetailFinance::MenuCreerAvoir_Click() {
  EtatFinance etat = LireCalcule();
  const QString numAvant = etat.Texte(QStringLiteral("Num"));
  Terminer(etat, numAvant, DocumentFinance::CreerAvoir(etat, Horloge::Aujourdhui()));
}

void FormDetailFinance::MenuAnnulerElement_Click() {
  EtatFinance etat = LireCalcule();
  const QString numAvant = etat.Texte(QStringLiteral("Num"));
  Terminer(etat, numAvant, DocumentFinance::AnnulerElement(etat));
}

// Only a deletion that was done goes on to close the window. One given up leaves everything as it
// is, and one refused for a numbered invoice offers the credit note instead.
void FormDetailFinance::MenuSupprimerFinance_Click() {
  switch (DocumentFinance::SupprimerElement(Lire())) {
    case DocumentFinance::Suppression::Supprimee:
      break;
    case DocumentFinance::Suppression::Abandonnee:
      return;
    case DocumentFinance::Suppression::RefuseeNumerotee:
      ProposerAvoir();
      return;
  }
  hide();
  // The list screen is emptied and reloaded only while it is the current one, so that the deleted
  // document does not stay in its preview or its list.
  if (Principale::EcranEnCours == u"6") {
    Fenetres::Appeler(NomsVentes::FormFinance::Nom, NomsVentes::FormFinance::ViderApercu);
    Fenetres::Appeler(NomsVentes::FormFinance::Nom, NomsVentes::FormFinance::ChargerListe);
  }
  Fenetres::Decharger(NomsVentes::FormDetailFinance::Nom);
}

// After a refused deletion of a numbered invoice: the actions menu comes
// back with "Créer l'avoir correspondant" as its active entry, so that the
// credit note is one click or Enter away.
void FormDetailFinance::ProposerAvoir() {
  // Must come first: it sets the enabled state tested just below, and a type that allows no credit
  // note shows no menu at all.
  PreparerMenuFacture();
  QAction* avoir = m_menuFacture->findChild<QAction*>(QStringLiteral("MenuCreerAvoir"));
  if (!avoir || !avoir->isEnabled()) return;
  m_menuFacture->popup(m_image4->mapToGlobal(QPoint(0, 0)));
  // After popup, so that the entry is made active in a menu already on screen.
  m_menuFacture->setActiveAction(avoir);
}

// The common end of saves and conversions. Num is written under m_chargement, as Num_Change would
// otherwise read the stored row over the state about to be shown. Appliquer then writes the rest,
// leaving Num out by itself.
void FormDetailFinance::Terminer(const EtatFinance& etat, const QString& numAvant, bool fermer) {
  m_chargement = true;
  Boite(QStringLiteral("Num"))->setText(etat.Texte(QStringLiteral("Num")));
  m_chargement = false;
  Appliquer(etat, false);
  // Only when a document gets its first number, for example from "" to "125"; a document that
  // already had one keeps its menu.
  if (numAvant.isEmpty() && !etat.EstVide(QStringLiteral("Num"))) ConstruireMenuPdf();
  if (fermer) Fenetres::Decharger(NomsVentes::FormDetailFinance::Nom);
}

// Runs at each key typed in the company box. Without a database nothing changes; a search that
// gives no result object empties the list, and one that finds no company hides it as well.
void FormDetailFinance::Soc_KeyUp() {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const auto trouvees = SaisieFinance::RechercherSocietes(*base, Boite(QStringLiteral("Soc"))->text());
  if (!trouvees) {
    m_listeSoc->clear();
    return;
  }
  m_listeSoc->clear();
  for (const SaisieFinance::SocieteTrouvee& s : *trouvees) {
    // Giving the list as parent adds the item to it. The number stored in UserRole is what a click
    // writes to NumSoc.
    auto* item = new QListWidgetItem(s.nom, m_listeSoc);
    item->setData(Qt::UserRole, s.num);
  }
  if (trouvees->isEmpty()) {
    m_listeSoc->hide();
    return;
  }
  QLineEdit* soc = Boite(QStringLiteral("Soc"));
  // Just under the company box, 200 twips for each company plus one row, up to 4000: 3 companies
  // give 800 twips, 30 would give 6200 and are held to 4000, where the list scrolls.
  m_listeSoc->setGeometry(soc->mapTo(this, QPoint(0, soc->height())).x(), soc->mapTo(this, QPoint(0, soc->height())).y(),
                          soc->width(), qMin(Twips::VersPixels((int(trouvees->size()) + 1) * 200), Twips::VersPixels(4000)));
  m_listeSoc->show();
  m_listeSoc->raise();
}

// Typing only scrolls the list to the nearest point of the history; the text is replaced only when
// an item is clicked.
void FormDetailFinance::Article_KeyUp(int ligne) {
  m_ligneListe = ligne;
  QLineEdit* article = Boite(QStringLiteral("Article%1").arg(ligne));
  const QPoint sous = article->mapTo(this, QPoint(0, article->height()));
  m_listeArticles->setGeometry(sous.x(), sous.y(), article->width() * 2, Twips::VersPixels(2400));
  const std::optional<int> position = SaisieFinance::PositionArticle(m_historique, article->text());
  // With no position the list stays as it is, shown or hidden, though already placed under the new
  // line.
  if (!position) return;
  m_listeArticles->setVisible(!article->text().isEmpty());
  m_listeArticles->raise();
  // The position counts in m_historique and is used as a list row, which holds because the list
  // was filled from it in the same order.
  m_listeArticles->scrollToItem(m_listeArticles->item(*position), QAbstractItemView::PositionAtTop);
}

// Places the list afresh at each call, since the target line or the window size may have changed,
// then shows it if it was hidden and hides it if it was shown.
void FormDetailFinance::BasculerListe(QListWidget* liste) {
  if (liste == m_listeArticles) {
    QLineEdit* article = Boite(QStringLiteral("Article%1").arg(m_ligneListe));
    const QPoint sous = article->mapTo(this, QPoint(0, article->height()));
    liste->setGeometry(sous.x(), sous.y(), article->width() * 2, Twips::VersPixels(2400));
  } else {
    // Whatever list is not the article, type or currency one is taken for the payment modes;
    // another list needs its own case here.
    const QString nom = liste == m_listeTypeDoc ? QStringLiteral("TypeDocument")
                        : liste == m_listeDevises ? QStringLiteral("Devise")
                                                  : QStringLiteral("ModeReglement");
    QLineEdit* boite = Boite(nom);
    const QPoint sous = boite->mapTo(this, QPoint(0, boite->height()));
    // 240 twips for each item and 60 for the frame: five items make 1260 twips.
    const int hauteur = Twips::VersPixels(liste->count() * 240 + 60);
    // Under its box, or above it when the window ends first.
    const int haut = sous.y() + hauteur > height() ? sous.y() - boite->height() - hauteur : sous.y();
    // Example in pixels: a box 20 high ends at 520, the list is 84 high and the window 570. As 604
    // passes 570, the list starts at 520 - 20 - 84 = 416 and ends at 500, the top of the box.
    liste->setGeometry(sous.x(), haut, qMax(boite->width(), Twips::VersPixels(1800)), hauteur);
  }
  liste->setVisible(!liste->isVisible());
  if (liste->isVisible()) {
    liste->raise();
    // The focus lets the arrow keys work in the list, and gives the focus watcher a loss to react
    // to when the user goes elsewhere.
    liste->setFocus();
  }
}

// --- Output of the document shown ----------------------------------------

bool FormDetailFinance::EnregistrerSansFermer() {
  // Saves without closing and tells whether an output may follow. The screen is brought up to date
  // whatever the result, and the PDF menu is rebuilt if the document has just got a number.
  EtatFinance etat = LireCalcule();
  const QString numAvant = etat.Texte(QStringLiteral("Num"));
  const DocumentFinance::Enregistrement e = DocumentFinance::EnregistrerElementFinancier(etat);
  Terminer(etat, numAvant, false);
  // On a refusal the focus goes to the field named in the result, if it has a box, and m_modifie
  // keeps its value, since nothing has been stored.
  if (e.resultat != DocumentFinance::Resultat::Enregistre) {
    if (QLineEdit* champ = Boite(e.champ)) champ->setFocus();
    return false;
  }
  m_modifie = false;
  return true;
}

// Builds the name from what the boxes show, so both callers save first. When no name can be made
// the user is told here, and the caller only has to stop.
std::optional<QString> FormDetailFinance::NomFichier() {
  const auto texte = [this](const char* nom) { return Boite(QString::fromLatin1(nom))->text(); };
  const std::optional<QString> nom =
      SortiesFinance::NomFichierDocument(texte("TypeDocument"), texte("DateCreation"), texte("Numero"), texte("Ref"));
  if (!nom) AfficherMessage(SortiesFinance::NumeroFactureInvalide, 0);
  return nom;
}

// Puts the merged document in m_myTx for the preview, the printer or the PDF. False means there is
// no database or no template for this type; the user is told in the second case only and may go to
// the template screen.
bool FormDetailFinance::PreparerDocument() {
  CalculerTotaux();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  const std::optional<SortiesFinance::Modele> modele =
      SortiesFinance::ModeleDuDocument(*base, Boite(QStringLiteral("TypeDocument"))->text());
  if (!modele) {
    if (AfficherMessage(SortiesFinance::AucunModeleAdapte, kBoutonsOkAnnuler) == kOk) Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
    return false;
  }
  // The merges take 32-bit numbers. toInt gives 0 for an empty box or a number out of range.
  const qint32 numSoc = Boite(QStringLiteral("NumSoc"))->text().toInt();
  const qint32 num = Boite(QStringLiteral("Num"))->text().toInt();
  // A load that fails leaves the document as it was: the action goes on.
  if (modele->type == 1 || modele->type == 2) {
    // The HTML merge reads the editor's fields, unsaved ones included.
    const QString html = FusionDocuments::FusionnerHtml(ApercuFinance::PreparerHtml(modele->contenu), numSoc, -1, num);
    // Set before the load, so that it already applies when the HTML is read.
    m_myTx.txLoadImages = true;
    (void)m_myTx.LoadFromMemory(html.toUtf8(), Tx::FormatHtml, false);
  } else if (modele->type == 4 || modele->type == 5) {
    // The word-processor merge reads the saved row.
    const QString rtf = FusionDocuments::FusionnerRtf(modele->contenu, numSoc, 0, num);
    (void)m_myTx.LoadFromMemory(rtf.toUtf8(), Tx::FormatRtf, false);
  }
  return true;
}

// Writes whatever m_myTx holds, so PreparerDocument must have run just before.
bool FormDetailFinance::EnregistrerPdf(const QString& fichier) {
  return SortiesTx::Enregistrer(m_myTx, fichier, Tx::FormatPdf);
}

void FormDetailFinance::MenuImprimerElement_Click() {
  // Saved first because a word-processor template is merged from the stored row, not from the
  // boxes.
  if (!EnregistrerSansFermer()) return;
  // Without a template the preview opens empty: nothing reaches a printer
  // from it unless the user prints that empty page.
  (void)PreparerDocument();
  // A preview that does not open is written in the log only; the user gets no message.
  if (!SortiesTx::Apercu(m_myTx, QString(), Boite(QStringLiteral("NumSoc"))->text().toLongLong()))
    Logs::LogErreur(QStringLiteral("FormDetailFinance.MenuImprimerElement"), 0,
                    QStringLiteral("L'aperçu avant impression ne s'ouvre pas."));
}

void FormDetailFinance::Imprimer_Click() {
  // The type comes before everything else: it chooses the template and names the print job.
  if (Boite(QStringLiteral("TypeDocument"))->text().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez d'abord saisir les informations relatives à votre élément financier"), 0);
    return;
  }
  // Asked only when both texts are empty; one of them filled in is enough to go on.
  if (Principale::Texte(QStringLiteral("Detail")).isEmpty() && Principale::Texte(QStringLiteral("Adresse1")).isEmpty()) {
    const QString question = Traduire(QStringLiteral(
                                 "Afin que votre document soit complet, certaines informations concernant votre société "
                                 "doivent être renseignées.")) +
                             QStringLiteral("\r\n") + Traduire(QStringLiteral("Souhaitez-vous les saisir maintenant ?"));
    // Yes opens the settings and ends here, so the user has to click Print again afterwards. Any
    // other answer goes on to print with the details missing.
    if (AfficherMessage(question, kBoutonsOkAnnuler) == kOk) {
      namespace P = NomsParametres::FormParametres;
      Fenetres::AuPremierPlan(P::Nom);
      Fenetres::Appeler(P::Nom, P::AfficherParam, 0);
      // The dialog's boxes show these settings: the settings themselves are read.
      const bool raisonSocialeVide = Principale::Texte(QString::fromLatin1(P::RaisonSociale)).isEmpty();
      const bool siretVide = Principale::Texte(QString::fromLatin1(P::Siret)).isEmpty();
      for (const QString& champ : SortiesFinance::FocusIdentite(raisonSocialeVide, siretVide))
        Fenetres::Appeler(P::Nom, P::DonnerFocus, champ);
      return;
    }
  }
  // Only a document without a number is saved here, and a refused save stops the printing; one
  // that has its number goes straight to the merge.
  if (Boite(QStringLiteral("Num"))->text().isEmpty() && !EnregistrerSansFermer()) return;
  // No template (the user was asked to make one): no page is sent and no
  // print is written in the journal.
  if (!PreparerDocument()) return;
  std::unique_ptr<QPrinter> imprimante = ImprimanteParDefaut();
  if (!imprimante) {
    AfficherMessage(SortiesFinance::AucuneImprimante, 0);
    return;
  }
  const QString num = Boite(QStringLiteral("Num"))->text();
  const QString numero = Boite(QStringLiteral("Numero"))->text();
  // The job is named after the type and the key, as in "Facture 125". A failure returns before the
  // journal is written, so no event stands for a page that was not sent.
  if (!SortiesTx::Imprimer(m_myTx, *imprimante, Boite(QStringLiteral("TypeDocument"))->text() + u' ' + num)) {
    Logs::LogErreur(QStringLiteral("FormDetailFinance.Imprimer"), 0, QStringLiteral("L'imprimante ne répond pas."));
    AfficherMessage(SortiesFinance::ProblemeImpression, 0);
    return;
  }
  // The page has already been sent at this point: a journal that cannot be written is logged and
  // does not disturb the user.
  if (const std::shared_ptr<Base> base = OuvrirBase())
    if (!SortiesFinance::EcrireEvenementImpression(*base, Boite(QStringLiteral("NumSoc"))->text().toLongLong(),
                                                   SortiesFinance::TexteImpression(num, numero), Principale::Utilisateur(),
                                                   Horloge::Maintenant()))
      Logs::LogErreur(QStringLiteral("FormDetailFinance.Imprimer"), 0, base->DerniereErreur().description);
}

// Hands the work to the document generation window instead of merging here: the document is saved,
// its file name built, then the window opened and filled.
void FormDetailFinance::MenuConvertirPDF_Click() {
  if (!EnregistrerSansFermer()) return;
  const std::optional<QString> nom = NomFichier();
  if (!nom) return;
  namespace G = NomsModeles::FormGenerDoc;
  // The window has to be there before the calls below are sent to it by name.
  if (!Fenetres::AuPremierPlan(G::Nom)) return;
  // The parameters go first and the merge is started by the next call. The type of the document
  // serves as the name of the template to use.
  Fenetres::Appeler(G::Nom, G::PreparerGeneration,
                    QVariantMap{{G::SuffixeNomFichier, *nom},
                                {G::NumSoc, Boite(QStringLiteral("NumSoc"))->text().toLongLong()},
                                {G::NumFinance, qint32(Boite(QStringLiteral("Num"))->text().toInt())},
                                {G::NomModeleChoisi, Boite(QStringLiteral("TypeDocument"))->text()}});
  Fenetres::Appeler(G::Nom, G::RendreModele, false);
}

void FormDetailFinance::MenuEnvoiItemPDF_Click(int index) {
  const QList<QAction*> entrees = m_menuPdf->actions();
  if (index < 0 || index >= entrees.size()) return;
  if (!EnregistrerSansFermer()) return;
  m_adresseChoisie = entrees.at(index)->text();
  // An entry without a contact number leaves the card's contact as it is.
  const bool contactConnu = index < m_numerosContacts.size();
  // Done before the message is prepared, so that the company card already points at the chosen
  // contact.
  if (contactConnu)
    Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::DefinirContact, int(m_numerosContacts.at(index)));
  const std::optional<QString> nom = NomFichier();
  if (!nom) return;
  // Passed to DeposerPdf, which supplies the path; the merge and the export both happen inside
  // that call.
  const auto ecrire = [this](const QString& fichier) {
    (void)PreparerDocument();
    return EnregistrerPdf(fichier);
  };
  // If the file is not written, the composer is not called.
  if (!SortiesFinance::DeposerPdf(*nom, ecrire, QStringLiteral("FormDetailFinance.MenuEnvoiItemPDF"))) return;
  // Without a known contact an empty text is passed for its number.
  SortiesFinance::RemettreAuComposeur(Boite(QStringLiteral("NumSoc"))->text(), m_adresseChoisie,
                                      contactConnu ? QString::number(m_numerosContacts.at(index)) : QString());
}

void FormDetailFinance::ImgSendByMail_Click() { m_menuPdf->popup(QCursor::pos()); }

// Prints the invoices of a period one after the other by loading each into this editor. Everything
// that can be checked beforehand (dates, template, invoices, printer) is checked before the first
// box is cleared, so a refusal there leaves the shown document alone.
void FormDetailFinance::MenuImprimerToutesFactures_Click() {
  // Each invoice printed replaces the document shown.
  if (m_modifie && AfficherMessage(SortiesFinance::EditeurModifie, kBoutonsOkAnnuler) != kOk) return;
  const QString aujourdhui = Horloge::Aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
  // Today is proposed for both dates, and an empty answer to either gives up without a message.
  const QString debut = DemanderSaisie(QStringLiteral("Date de début"), QString(), aujourdhui);
  if (debut.isEmpty()) return;
  const QString fin = DemanderSaisie(QStringLiteral("date de fin"), QString(), aujourdhui);
  if (fin.isEmpty()) return;
  const std::optional<SortiesFinance::Periode> periode = SortiesFinance::LirePeriode(debut, fin);
  if (!periode) {
    AfficherMessage(SortiesFinance::DateIncorrecte, 0);
    return;
  }
  // The cause goes to the log while the user sees one general message. It returns nothing, which
  // is why "return echec(...)" can leave this void method in one statement.
  const auto echec = [](const QString& cause) {
    Logs::LogErreur(QStringLiteral("FormDetailFinance.MenuImprimerToutesFactures"), 0, cause);
    AfficherMessage(SortiesFinance::ProblemeImpression, 0);
  };
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Read once for the whole run: all the invoices share the template named "Facture".
  const std::optional<SortiesFinance::Modele> modele = SortiesFinance::ModeleNomme(*base, QStringLiteral("Facture"));
  if (!modele) return echec(QStringLiteral("Aucun modèle « Facture »"));
  const std::optional<QList<SortiesFinance::FactureAImprimer>> factures =
      SortiesFinance::FacturesDeLaPeriode(*base, *periode);
  // No result object means that the query failed and is reported as an error; an empty list is a
  // normal answer with its own message.
  if (!factures) return echec(base->DerniereErreur().description);
  if (factures->isEmpty()) {
    AfficherMessage(SortiesFinance::PasDeFacture, 0);
    return;
  }
  std::unique_ptr<QPrinter> imprimante = ImprimanteParDefaut();
  if (!imprimante) {
    AfficherMessage(SortiesFinance::AucuneImprimante, 0);
    return;
  }
  const QString fichier = Chemins::FichierTemporaire(QStringLiteral("Brennix.html"));
  // The same two type numbers as in PreparerDocument; any other type takes the HTML path here.
  const bool rtf = modele->type == 4 || modele->type == 5;
  for (const SortiesFinance::FactureAImprimer& facture : *factures) {
    m_chargement = true;
    // Clearing drops the previous invoice's texts and also makes sure the next load happens: if
    // invoice 125 were already shown, writing "125" again would raise no signal.
    for (QLineEdit* boite : std::as_const(m_boites)) boite->clear();
    m_chargement = false;
    // Written with m_chargement lowered again, so that Num_Change loads the invoice into the
    // boxes, where the HTML merge reads it.
    Boite(QStringLiteral("Num"))->setText(QString::number(facture.num));
    // Computed at once: the loop does not wait for the timer, and the merge needs the amounts and
    // totals.
    CalculerTotaux();
    // The name and address are read from the company's record and replace in the boxes whatever
    // the load put there.
    const SortiesFinance::SocieteFacture societe = SortiesFinance::LireSocieteFacture(*base, facture.numSoc);
    Boite(QStringLiteral("Soc"))->setText(societe.raisonSociale);
    Boite(QStringLiteral("DetailSoc"))->setText(societe.detailSoc);
    const QString nomJob = QStringLiteral("Facture ") + Boite(QStringLiteral("Numero"))->text();
    // The invoice's own number: the merge never falls back to another
    // document of the company.
    if (rtf) {
      // A word-processor template prints through the word-processor layer.
      DocumentTx document;
      // Merged into a document of its own, so m_myTx is not touched by this run.
      const QString texte = FusionDocuments::FusionnerRtf(modele->contenu, qint32(facture.numSoc), 0, qint32(facture.num));
      // As with the other failures in this loop, the whole run stops here; the invoices before
      // this one have already been sent to the printer.
      if (!document.LoadFromMemory(texte.toUtf8(), Tx::FormatRtf, false))
        return echec(QStringLiteral("Modèle « Facture » illisible"));
      if (!SortiesTx::Imprimer(document, *imprimante, nomJob)) return echec(QStringLiteral("L'imprimante ne répond pas."));
      continue;
    }
    const QString html = FusionDocuments::FusionnerHtml(modele->contenu, qint32(facture.numSoc), -1, qint32(facture.num));
    // One temporary file serves all the invoices, so the page of the previous one is removed
    // first.
    QFile::remove(fichier);
    QFile page(fichier);
    const QByteArray octets = (Systeme::EncoderEntites(html) + QStringLiteral("\r\n")).toUtf8();
    // The size is compared in bytes, after the UTF-8 conversion, to catch a page written only in
    // part, for example on a full disk.
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate) || page.write(octets) != octets.size())
      return echec(QStringLiteral("Écriture impossible de %1").arg(fichier));
    // Closed before printing, so that the buffered bytes are in the file when it is read back.
    page.close();
    // One printer object serves the whole run, so the job name is set again for each invoice.
    imprimante->setDocName(nomJob);
    if (!ImpressionHtml::ImprimerFichier(fichier, *imprimante)) return echec(QStringLiteral("L'imprimante ne répond pas."));
  }
  // The editor shows the last invoice as it is stored.
  m_modifie = false;
}
