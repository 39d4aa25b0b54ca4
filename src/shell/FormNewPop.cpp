/*
 * Builds the toast, fills it from a database row or from text handed to it, and takes it off the
 * screen again. DefinirNumEvt and DefinirNumMess read one row and fade its text in through
 * FonduTexte, while Charger places the window and starts the one-second timer. Clicks arrive
 * through eventFilter; they and the timer end in Fermer, which hides the window and leaves its
 * unloading to the event loop. The fades let other events run, so the window may be destroyed
 * during one: the QPointer tests that follow a wait are there for that.
 */
#include "shell/FormNewPop.h"

#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"
#include "platform/Twips.h"
#include "shell/Attente.h"
#include "shell/NomsShell.h"
#include "shell/OutilsControles.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace {

const QString kNom = NomsShell::FormNewPop::Nom;
const QColor kFond(128, 128, 128);
const QColor kActions(96, 96, 96);
constexpr int kLargeur = 5430;

QLabel* Libelle(QWidget* parent, const QString& nom, const QColor& couleur, const QFont& police, const QRect& twips) {
  QLabel* libelle = Controles::NouveauLibelle(parent, nom, couleur, Qt::AlignLeft | Qt::AlignTop, police);
  libelle->setGeometry(Twips::Rectangle(twips.x(), twips.y(), twips.width(), twips.height()));
  // Left to guess the format, QLabel would show a database text that holds tags as rich text.
  libelle->setTextFormat(Qt::PlainText);
  return libelle;
}

QLabel* Picture(QWidget* parent, const QString& image, const QRect& twips) {
  auto* picture = new QLabel(parent);
  picture->setGeometry(Twips::Rectangle(twips.x(), twips.y(), twips.width(), twips.height()));
  picture->setAlignment(Qt::AlignCenter);
  picture->setPixmap(Controles::Image(image));
  return picture;
}

QFont Gras(double points) {
  QFont police = Controles::Police(QStringLiteral("Arial"), points);
  police.setBold(true);
  return police;
}

// The date of an event as the screens show it, day first; a date without
// a time of day shows the day alone.
QString DateAffichee(const QString& texteBase) {
  const QDateTime date = QDateTime::fromString(texteBase, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // A text in another format, an empty one included, comes back unchanged.
  if (!date.isValid()) return texteBase;
  if (date.time() == QTime(0, 0)) return date.toString(QStringLiteral("dd/MM/yyyy"));
  return date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace

// The company number is read from the joined row, not from the event, so an event whose company
// row is missing counts as having no company. The LEFT JOIN keeps such an event in the result; an
// inner join would drop it and its text could not be shown.
std::optional<EvenementPop> LireEvenementPop(const QString& num) {
  auto base = OuvrirBase();
  if (!base) return std::nullopt;
  Enregistrements ligne = base->OuvrirEnregistrements(
      QStringLiteral("SELECT e.Detail, e.DateEvenement, s.RaisonSociale, s.Num AS NumSoc FROM Evenements e "
                     "LEFT JOIN Societes s ON s.Num = e.NumSoc WHERE e.Num = ?"),
      {num.toLongLong()});
  if (ligne.Erreur().EstErreur() || ligne.EstFin()) return std::nullopt;
  return EvenementPop{ligne.Texte(QStringLiteral("Detail")), DateAffichee(ligne.Texte(QStringLiteral("DateEvenement"))),
                      ligne.Texte(QStringLiteral("RaisonSociale")), ligne.Texte(QStringLiteral("NumSoc"))};
}

// NumSoc comes as the message row holds it, with no check that the company exists. An empty value
// becomes 0 in Message_Click, which then just closes the toast.
std::optional<MessagePop> LireMessagePop(const QString& num) {
  auto base = OuvrirBase();
  if (!base) return std::nullopt;
  Enregistrements ligne = base->OuvrirEnregistrements(
      QStringLiteral("SELECT nomExpediteur, Contenu, NumSoc FROM Messages WHERE Num = ?"), {num.toLongLong()});
  if (ligne.Erreur().EstErreur() || ligne.EstFin()) return std::nullopt;
  return MessagePop{ligne.Texte(QStringLiteral("nomExpediteur")), ligne.Texte(QStringLiteral("Contenu")),
                    ligne.Texte(QStringLiteral("NumSoc"))};
}

FormNewPop::FormNewPop(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QStringLiteral("Brennix"));
  setAutoFillBackground(true);
  Controles::Colorer(this, QPalette::Window, kFond);
  // The band of actions starts at 1590 twips and the window ends at 1575, so the band stays out of
  // view. Raising the height to 2000 uncovers its top 410 twips.
  DefinirHauteur(kHauteurInitiale);

  auto* cadreLogo = new QWidget(this);
  cadreLogo->setGeometry(Twips::Rectangle(60, 60, 1050, 1470));
  cadreLogo->setAutoFillBackground(true);
  Controles::Colorer(cadreLogo, QPalette::Window, palette().color(QPalette::Base));
  m_image1 = Picture(this, QStringLiteral("LogoPop.png"), QRect(165, 150, 795, 795));
  m_image1->setObjectName(QStringLiteral("Image1"));

  m_label2 = Libelle(this, QStringLiteral("Label2"), QColor(192, 192, 192), Gras(12), QRect(1470, 45, 3900, 315));
  // Grey on grey: nothing shows until an opener gives the text a colour.
  m_message = Libelle(this, QStringLiteral("Message"), kFond, Controles::Police(QStringLiteral("Arial"), 9.75),
                      QRect(1500, 330, 3870, 1215));
  m_message->setWordWrap(true);
  m_message->setAutoFillBackground(true);
  Controles::Colorer(m_message, QPalette::Window, kFond);

  auto* bande = new QWidget(this);
  bande->setObjectName(QStringLiteral("BandeActions"));
  bande->setGeometry(Twips::Rectangle(0, 1590, 5475, 495));
  bande->setAutoFillBackground(true);
  Controles::Colorer(bande, QPalette::Window, QColor(224, 224, 224));
  QLabel* coche = Picture(this, QStringLiteral("Realise.png"), QRect(1215, 1590, 360, 360));
  m_valider = Libelle(this, QStringLiteral("Valider"), kActions, Controles::Police(QStringLiteral("Arial"), 12),
                      QRect(1650, 1620, 1755, 270));
  m_valider->setText(QStringLiteral("Réalisé"));
  QLabel* croix = Picture(this, QStringLiteral("Fermer.png"), QRect(3540, 1590, 360, 360));
  m_annuler = Libelle(this, QStringLiteral("Annuler"), kActions, Controles::Police(QStringLiteral("Arial"), 12),
                      QRect(3945, 1620, 990, 270));
  m_annuler->setText(QStringLiteral("Fermer"));

  // QLabel has no click signal: eventFilter turns the mouse releases on these parts into calls of
  // the _Click handlers.
  for (QLabel* partie : {m_message, m_valider, m_annuler, m_image1, coche, croix}) {
    partie->setCursor(Qt::PointingHandCursor);
    partie->installEventFilter(this);
  }
  // The two pictures of the band only decorate.
  coche->removeEventFilter(this);
  croix->removeEventFilter(this);

  m_timer1.setInterval(1000);
  connect(&m_timer1, &QTimer::timeout, this, &FormNewPop::Tic);
  m_apparition.setInterval(40);
  connect(&m_apparition, &QTimer::timeout, this, [this] {
    // The first tick gives 26 and the tenth 251, so the fade-in lasts about 400 ms.
    m_opacite += 25;
    Fenetres::RendreTransparent(this, static_cast<quint8>(qMin(m_opacite, 255)));
    // From 1 in steps of 25: the fade ends at 251.
    if (m_opacite + 25 > 255) m_apparition.stop();
  });
}

// The twips last asked for, as long as nobody sized the window otherwise.
int FormNewPop::Hauteur() const {
  // Converting pixels back to twips can round, which would disturb the steps of 60 in FonduTexte;
  // hence the stored value while it still matches.
  return Twips::VersPixels(m_hauteur) == height() ? m_hauteur : Twips::DepuisPixels(height());
}

void FormNewPop::DefinirHauteur(int twips) {
  m_hauteur = twips;
  // The width is fixed but the height stays free, because FonduTexte grows it step by step.
  setFixedWidth(Twips::VersPixels(kLargeur));
  resize(width(), Twips::VersPixels(twips));
}

void FormNewPop::Charger() {
  if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
    const QRect zone = ecran->geometry();
    // QRect::right() is the last column inside the screen, hence the 1: on a screen 1920 pixels
    // wide starting at 0 it is 1919, and a window 362 wide goes to x = 1558.
    move(zone.right() + 1 - width(), zone.top() + Twips::VersPixels(500));
  }
  m_secondes = 0;
  if (Attente::ALaConsole()) {
    m_opacite = 1;
    // Set before show(), or the window would flash at full strength before the first step of the
    // fade.
    Fenetres::RendreTransparent(this, 1);
    m_apparition.start();
  }
  show();
  raise();
  m_timer1.start();
}

// The event and mail numbers are left alone: with both unset, Valider_Click takes the toast for a
// confirmation and gives the answer.
void FormNewPop::DemanderConfirmation(const QString& description) {
  DefinirHauteur(kHauteurAvecActions);
  m_label2->setText(QStringLiteral("Confirmation de processus"));
  m_message->setText(description);
  Controles::Colorer(m_message, QPalette::WindowText, QColor(255, 255, 255));
}

void FormNewPop::AfficherAlerte(const QString& texte) {
  m_message->setText(texte);
  Controles::Colorer(m_message, QPalette::WindowText, QColor(255, 255, 255));
}

void FormNewPop::Tic() {
  if (++m_secondes <= kSecondesAffichage) return;
  // Stopped before Fermer, whose fade lets events run: a further tick would ask for the closing
  // again.
  m_timer1.stop();
  Fermer();
}

// The text's colour from one grey to another in steps of ten, 50 ms each,
// the program's events running meanwhile; when asked, the window grows by
// 60 twips a step while it is lower than the action band needs. It stops
// when the window goes meanwhile.
void FormNewPop::FonduTexte(int depart, int fin, bool grandir) {
  const QPointer<FormNewPop> moi(this);
  // From 125 to 255 the loop makes 14 steps, about 700 ms.
  const int pas = fin > depart ? 10 : -10;
  for (int i = depart; pas > 0 ? i <= fin : i >= fin; i += pas) {
    Controles::Colorer(m_message, QPalette::WindowText, QColor(i, i, i));
    Attente::Patienter(50);
    if (moi.isNull()) return;
    // From 1575 twips, seven steps reach 1995 and the eighth 2055. The height thus overshoots
    // 2000, and DefinirNumEvt sets it exactly afterwards.
    if (grandir && Hauteur() < kHauteurAvecActions) DefinirHauteur(Hauteur() + 60);
  }
}

bool FormNewPop::DefinirNumEvt(const QString& num) {
  if (num == m_numEvt) return true;
  const QPointer<FormNewPop> moi(this);
  // Stored before the fade, so that the same number written again meanwhile returns at the first
  // test instead of starting a second fade.
  m_numEvt = num;
  m_valider->setText(QStringLiteral("Tâche réalisée"));
  // Reset so that an event without a company does not keep the company of the row shown before.
  m_numSoc = QStringLiteral("-1");
  const std::optional<EvenementPop> evenement = LireEvenementPop(num);
  if (evenement) {
    // A task of no company still shows its text: only the title stays empty.
    m_label2->setText(evenement->raisonSociale);
    m_message->setText(NettoyerDetail(evenement->detail));
    m_jourJ = evenement->dateEvenement;
    if (!evenement->numSoc.isEmpty()) m_numSoc = evenement->numSoc;
  }
  FonduTexte(125, 255, true);
  // The window is gone here: only locals may be used, no member.
  if (moi.isNull()) return evenement.has_value();
  DefinirHauteur(kHauteurAvecActions);
  return evenement.has_value();
}

bool FormNewPop::DefinirNumMess(const QString& num) {
  if (num == m_numMess) return true;
  const QPointer<FormNewPop> moi(this);
  m_numMess = num;
  // The old text fades from white to nearly the background's grey before the row is read, so the
  // texts are swapped while hardly visible.
  FonduTexte(255, 125, false);
  if (moi.isNull()) return false;
  const std::optional<MessagePop> message = LireMessagePop(num);
  if (message) {
    m_numSoc = message->numSoc;
    m_label2->setText(message->nomExpediteur + QStringLiteral(" vous écrit :"));
    m_message->setText(NettoyerDetail(message->contenu));
  }
  FonduTexte(125, 255, false);
  if (moi.isNull()) return message.has_value();
  // The two fades take about 1.4 seconds, during which the timer may tick; the count restarts so
  // that the mail gets its full display time.
  m_secondes = 0;
  return message.has_value();
}

void FormNewPop::Message_Click() {
  // A toast of no company only closes: asked for company 0 or -1, the
  // company screen would wipe its cache and rebuild its whole tree.
  const int numSoc = m_numSoc.trimmed().toInt();
  if (numSoc > 0) Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, numSoc);
  Fermer();
}

// Three cases: an event is marked done, a mail is simply closed, and with neither number set the
// answer goes into Principale::ReponseProcess.
void FormNewPop::Valider_Click() {
  Disparaitre();
  const int numEvt = m_numEvt.trimmed().toInt();
  if (numEvt > 0) {
    // The first ten characters are the dd/MM/yyyy part of the date; a time of day is cut off.
    MarquerRealise(numEvt, 0, m_jourJ.left(10), QString());
  } else if (m_numMess.trimmed().toInt() == 0) {
    Principale::ReponseProcess = QStringLiteral("Valider");
  }
  Fermer();
}

void FormNewPop::Annuler_Click() { Fermer(); }

void FormNewPop::Image1_Click() { Fermer(); }

bool FormNewPop::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() != QEvent::MouseButtonRelease ||
      static_cast<QMouseEvent*>(evenement)->button() != Qt::LeftButton)
    return false;
  if (objet == m_message) Message_Click();
  else if (objet == m_valider) Valider_Click();
  else if (objet == m_annuler) Annuler_Click();
  else if (objet == m_image1) Image1_Click();
  return false;
}

// At the console the window fades out from 255 to 15 in steps of 15, 25 ms
// each; elsewhere it hides at once.
void FormNewPop::Disparaitre() {
  // Valider_Click, Fermer and closeEvent may each call this for one closing: once the window is
  // hidden, the later calls return here.
  if (!isVisible()) return;
  // Otherwise the fade-in's timer would raise the opacity again during the fade-out.
  m_apparition.stop();
  if (Attente::ALaConsole()) {
    const QPointer<FormNewPop> moi(this);
    for (int i = 255; i >= 15; i -= 15) {
      Fenetres::RendreTransparent(this, static_cast<quint8>(i));
      Attente::Patienter(25);
      if (moi.isNull()) return;
    }
  }
  hide();
}

// Hidden at once, so that whoever waits for the answer sees it closed; the
// window itself goes once the handler that asked has returned.
void FormNewPop::Fermer() {
  if (m_ferme) return;
  Disparaitre();
  m_ferme = true;
  m_timer1.stop();
  const QPointer<FormNewPop> moi(this);
  QTimer::singleShot(0, [moi] {
    if (moi.isNull()) return;
    // The registered instance is unloaded through the registry; a toast that is not the registered
    // one closes itself.
    if (Fenetres::Instance(kNom) == moi.data()) Fenetres::Decharger(kNom);
    else moi->close();
  });
}

void FormNewPop::closeEvent(QCloseEvent* evenement) {
  m_timer1.stop();
  // For a close that did not come through Fermer; after Fermer the window is already hidden and
  // this does nothing.
  Disparaitre();
  QWidget::closeEvent(evenement);
}
