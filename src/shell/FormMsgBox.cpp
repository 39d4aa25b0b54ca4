#include "shell/FormMsgBox.h"

#include "core/Fenetres.h"
#include "core/Traduction.h"
#include "platform/Twips.h"
#include "shell/BoutonDNL.h"
#include "shell/NomsShell.h"
#include "shell/OutilsControles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <limits>

namespace {

constexpr int kIntervallePasseMs = 50;
constexpr int kRetourEcran = 4000;  // twips

QList<FormMsgBox*>& BoitesOuvertes() {
  static QList<FormMsgBox*> boites;
  return boites;
}

QLabel* NouvelleImage(QWidget* parent, const QString& nom, const QString& fichier) {
  auto* image = new QLabel(parent);
  image->setObjectName(nom);
  image->setPixmap(Controles::Image(fichier));
  image->setGeometry(Twips::Rectangle(300, 180, 660, 660));
  image->hide();
  return image;
}

BoutonDNL* NouveauBouton(QWidget* parent, const QString& nom, int gauche, int largeur) {
  auto* bouton = new BoutonDNL(parent);
  bouton->setObjectName(nom);
  bouton->setGeometry(Twips::Rectangle(gauche, 1290, largeur, BoutonDNL::kHauteur));
  return bouton;
}

void Appliquer(BoutonDNL* bouton, const BoutonsMsgBox::Bouton& modele) {
  bouton->DefinirLibelle(modele.libelle);
  bouton->setVisible(modele.visible);
}

// Lines of the message are set closer than the font's own spacing (17
// pixels for Arial Narrow 11.25 pt), so that the label heights of the design
// hold four lines, and each further line its 350 twips.
constexpr int kPasLignesPixels = 14;

// A path or an address is one long word: it may break after each of its
// separators, so that a long one wraps instead of running past the box.
QString CoupuresPossibles(QString ligne) {
  static const QString kSansLargeur(QChar(0x200B));
  for (const QChar separateur : {u'/', u'\\', u'@'}) ligne.replace(separateur, QString(separateur) + kSansLargeur);
  return ligne;
}

// The text as written: its blanks are kept (two blanks show as two), its
// lines broken where it breaks them, and a long line wraps at its blanks.
QString PourAffichage(QString texte) {
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  texte.replace(u'\r', u'\n');
  QStringList lignes = texte.split(u'\n');
  for (QString& ligne : lignes) ligne = CoupuresPossibles(ligne.toHtmlEscaped());
  return QStringLiteral("<p style=\"margin:0; white-space:pre-wrap; -qt-line-height-type:fixed; line-height:%1px\">")
             .arg(kPasLignesPixels) +
         lignes.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

// The height the box may take: that of the screen it opens on, less room for
// the window's frame.
constexpr int kMargeCadrePixels = 48;

int HauteurPermise(const QWidget* boite) {
  const QScreen* ecran = boite->screen() ? boite->screen() : QGuiApplication::primaryScreen();
  return ecran ? ecran->availableGeometry().height() - kMargeCadrePixels : std::numeric_limits<int>::max();
}

// Where the box is centred: the main window, else the screen.
QRect Reference() {
  if (QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom); principale && principale->isVisible())
    return principale->frameGeometry();
  if (QScreen* ecran = QGuiApplication::primaryScreen()) return ecran->availableGeometry();
  return QRect();
}

}  // namespace

FormMsgBox::FormMsgBox()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_message(new QLabel(this)),
      m_image2(NouvelleImage(this, QStringLiteral("Image2"), QStringLiteral("Question.png"))),
      m_image1(NouvelleImage(this, QStringLiteral("Image1"), QStringLiteral("Attention.png"))),
      m_image3(NouvelleImage(this, QStringLiteral("Image3"), QStringLiteral("Erreur.png"))),
      m_ligne(new QWidget(this)),
      m_oui(NouveauBouton(this, QStringLiteral("BoutonDNLOui"), 840, 1515)),
      m_no(NouveauBouton(this, QStringLiteral("BoutonDNLNo"), 2460, 1515)),
      m_cancel(NouveauBouton(this, QStringLiteral("BoutonDNLCancel"), 4080, 1575)),
      m_text1(new QLineEdit(this)) {
  setObjectName(QStringLiteral("FormMsgBox"));
  setWindowTitle(QStringLiteral("CRM Brennix"));
  setAttribute(Qt::WA_QuitOnClose, false);
  // While a question waits, no other window of the program takes a click or
  // a key: its timers and the status bar keep running.
  setWindowModality(Qt::ApplicationModal);
  setFont(Controles::Police(QStringLiteral("Arial"), 8.25));

  m_message->setObjectName(QStringLiteral("Message"));
  m_message->setTextFormat(Qt::RichText);
  m_message->setWordWrap(true);
  m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_message->setFont(Controles::Police(QStringLiteral("Arial Narrow"), 11.25));
  Controles::Colorer(m_message, QPalette::WindowText, QColor(68, 102, 153));

  m_ligne->setObjectName(QStringLiteral("Line1"));
  m_ligne->setAutoFillBackground(true);
  Controles::Colorer(m_ligne, QPalette::Window, QColor(192, 192, 192));

  m_no->DefinirLibelle(QStringLiteral("Ok"));
  m_cancel->DefinirLibelle(QStringLiteral("Annuler"));
  m_oui->DefinirLibelle(QStringLiteral("Oui"));
  connect(m_oui, &BoutonDNL::Click, this, &FormMsgBox::BoutonDNLOui_Click);
  connect(m_no, &BoutonDNL::Click, this, &FormMsgBox::BoutonDNLNo_Click);
  connect(m_cancel, &BoutonDNL::Click, this, &FormMsgBox::BoutonDNLCancel_Click);

  m_text1->setObjectName(QStringLiteral("Text1"));
  m_text1->installEventFilter(this);

  Disposer(DispositionMsgBox());
}

FormMsgBox::~FormMsgBox() { BoitesOuvertes().removeAll(this); }

void FormMsgBox::Disposer(const DispositionMsgBox& d) {
  const QRect zone = Twips::Rectangle(1380, 180, 4980, d.hauteurMessage);
  // The lines counted in the text may still be too few: a long line wraps
  // into several. The box grows by what the wrapped text lacks, up to the
  // height of the screen; past it, the text scrolls.
  const int manque = qMax(0, m_message->heightForWidth(zone.width()) - zone.height());
  const int voulue = Twips::VersPixels(d.hauteurBoite) + manque;
  const int trop = qMax(0, voulue - HauteurPermise(this));
  const int croissance = manque - trop;  // below 0 when the counted lines alone are too many
  setFixedSize(Twips::VersPixels(kLargeur), voulue - trop);
  const QRect visible = zone.adjusted(0, 0, 0, croissance);
  if (trop > 0) {
    if (!m_defilement) {
      m_defilement = new QScrollArea(this);
      m_defilement->setObjectName(QStringLiteral("DefilementMessage"));
      m_defilement->setFrameShape(QFrame::NoFrame);
      m_defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      m_defilement->setWidgetResizable(true);
      m_defilement->viewport()->setAutoFillBackground(false);
    }
    m_defilement->setGeometry(visible);
    m_defilement->setWidget(m_message);
    m_defilement->show();
  } else {
    if (m_defilement && m_defilement->widget() == m_message) {
      m_defilement->takeWidget();
      m_message->setParent(this);
      m_message->show();
      m_defilement->hide();
    }
    m_message->setGeometry(visible);
  }
  m_ligne->setGeometry(Twips::Rectangle(0, d.hautLigne, 6480, Twips::ParPixel).translated(0, croissance));
  for (BoutonDNL* bouton : {m_oui, m_no, m_cancel}) bouton->move(bouton->x(), Twips::VersPixels(d.hautBoutons) + croissance);
  m_text1->setGeometry(Twips::Rectangle(816, d.hautText1, 480, 288).translated(0, croissance));
}

void FormMsgBox::Preparer(const QString& texte, int style) {
  m_libelleMessage = Traduire(texte);
  m_message->setText(PourAffichage(m_libelleMessage));
  TypeBoutons = style;
  Disposer(DispositionMsgBox::PourTexte(texte));
  const BoutonsMsgBox boutons = BoutonsMsgBox::DuStyle(style);
  Appliquer(m_oui, boutons.oui);
  Appliquer(m_no, boutons.no);
  Appliquer(m_cancel, boutons.cancel);
  // An error shows its own picture, in place of those of the punctuation.
  const bool erreur = BoutonsMsgBox::EstErreur(style);
  m_image3->setVisible(erreur);
  m_image2->setVisible(!erreur && texte.contains(u'?'));
  m_image1->setVisible(!erreur && texte.contains(u'!'));
}

void FormMsgBox::Charger() {
  const QRect reference = Reference();
  move(reference.x() + reference.width() / 2 - width() / 2, reference.y() + reference.height() / 2 - height() / 2);
  m_chargee = true;
  BoitesOuvertes().append(this);
  show();
  m_text1->setFocus();
  activateWindow();
  QCoreApplication::processEvents();
  raise();
}

int FormMsgBox::Attendre() {
  Passe();
  if (!m_chargee) return m_reponse;
  QTimer passes;
  passes.setInterval(kIntervallePasseMs);
  connect(&passes, &QTimer::timeout, this, &FormMsgBox::Passe);
  passes.start();
  m_boucle.exec();
  return m_reponse;
}

void FormMsgBox::Passe() {
  if (!m_chargee) return;
  // Only the latest box comes forward, so that boxes opened one during the
  // wait of the other do not take turns at the front.
  if (BoitesOuvertes().last() == this) raise();
  const int retour = Twips::VersPixels(kRetourEcran);
  if (x() < 0) move(retour, y());
  if (y() < 0) move(x(), retour);
  if (m_libelleMessage == u"Message") Decharger();
}

void FormMsgBox::Decharger() {
  if (!m_chargee) return;
  m_chargee = false;
  BoitesOuvertes().removeAll(this);
  hide();
  m_boucle.quit();
}

void FormMsgBox::Repondre(std::optional<int> reponse) {
  if (reponse) m_reponse = *reponse;
  Decharger();
}

void FormMsgBox::BoutonDNLOui_Click() { Repondre(ReponsesMsgBox::Oui(BoutonsMsgBox::StyleDesBoutons(TypeBoutons))); }
void FormMsgBox::BoutonDNLNo_Click() { Repondre(ReponsesMsgBox::No(BoutonsMsgBox::StyleDesBoutons(TypeBoutons))); }
void FormMsgBox::BoutonDNLCancel_Click() {
  Repondre(ReponsesMsgBox::Cancel(BoutonsMsgBox::StyleDesBoutons(TypeBoutons)));
}

bool FormMsgBox::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == m_text1 && evenement->type() == QEvent::KeyRelease) {
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    const bool entree = touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter;
    if (entree && !touche->isAutoRepeat()) BoutonDNLCancel_Click();
  }
  return QWidget::eventFilter(objet, evenement);
}

void FormMsgBox::closeEvent(QCloseEvent* evenement) {
  Decharger();
  evenement->accept();
}

QList<FormMsgBox*> FormMsgBox::Ouvertes() { return BoitesOuvertes(); }

int RepondeurFormMsgBox::Repondre(const QString& texte, int style) {
  FormMsgBox boite;
  boite.Preparer(texte, style);
  boite.Charger();
  return boite.Attendre();
}
