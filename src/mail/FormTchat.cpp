/*
 * Shows a shared conversation and lets the user write to everybody or to one person. m_tchat holds
 * the text and the recipient; Afficher refills the log from it after a write, an erase or a change
 * found by the timer, and only the last of these starts the colour flash. A click in the user list
 * changes the recipient, the heading and the card together. The constructor fills the list before
 * its first refresh, so m_tchat already has a recipient by then.
 */
#include "mail/FormTchat.h"

#include "core/Fenetres.h"
#include "core/FilPartage.h"
#include "core/Traduction.h"
#include "mail/LibelleCliquable.h"
#include "mail/NomsMail.h"
#include "platform/Twips.h"
#include "shell/NomsShell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

using Cliquable = LibelleCliquable;

// One figure: head and shoulders, in the colour of its kind.
void Silhouette(QPainter& peintre, const QRectF& cadre, const QColor& couleur) {
  // Every size is a share of the frame's width, so the frame should be square. For a 28-pixel
  // frame at (2, 2), the head is centred at (16, 10.4) with radius 5.6, and the bust runs from y
  // 17.4 down to 30, the frame's bottom edge.
  peintre.setBrush(couleur);
  peintre.setPen(couleur.darker(140));
  const qreal l = cadre.width();
  peintre.drawEllipse(QPointF(cadre.center().x(), cadre.top() + l * 0.3), l * 0.2, l * 0.2);
  QPainterPath buste;
  buste.addRoundedRect(QRectF(cadre.left() + l * 0.15, cadre.top() + l * 0.55, l * 0.7, l * 0.45), l * 0.2, l * 0.2);
  peintre.drawPath(buste);
}

}  // namespace

QIcon FormTchat::Icone(int numero) {
  QPixmap image(32, 32);
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  peintre.setRenderHint(QPainter::Antialiasing);
  if (numero == 5) {
    Silhouette(peintre, QRectF(0, 2, 20, 20), QColor(120, 150, 200));
    Silhouette(peintre, QRectF(12, 2, 20, 20), QColor(230, 140, 170));
    // Drawn last so that this figure stands in front of the other two.
    Silhouette(peintre, QRectF(6, 10, 22, 22), QColor(90, 170, 110));
  } else {
    Silhouette(peintre, QRectF(2, 2, 28, 28), numero == 2 ? QColor(230, 120, 160) : QColor(70, 120, 200));
  }
  return QIcon(image);
}

FormTchat::FormTchat(QWidget* parent)
    : QWidget(parent),
      m_tchat(FilPartage::Chemin()),
      m_log(new QPlainTextEdit(this)),
      m_message(new QLineEdit(this)),
      m_utilisateurs(new QListWidget(this)),
      m_nomUtilisateur(new QLabel(Tchat::kTous, this)),
      m_profil(new QLabel(this)),
      m_ordinateur(new QLabel(this)),
      m_derniereAction(new QLabel(this)),
      m_image2(new QLabel(this)),
      m_eclair(new QVariantAnimation(this)) {
  setObjectName(NomsMail::FormTchat::Nom);
  setWindowTitle(QStringLiteral("CRM Brennix - Dialogue entre utilisateurs locaux"));
  m_log->setObjectName(QStringLiteral("Log"));
  m_log->setReadOnly(true);
  m_message->setObjectName(QStringLiteral("MessageInstantane"));
  m_utilisateurs->setObjectName(QStringLiteral("ListeUtilisateurs"));
  m_utilisateurs->setIconSize(QSize(24, 24));
  m_nomUtilisateur->setObjectName(QStringLiteral("NomUtilisateur"));
  m_profil->setObjectName(QStringLiteral("Profil"));
  m_ordinateur->setObjectName(QStringLiteral("Ordinateur"));
  m_derniereAction->setObjectName(QStringLiteral("DerniereAction"));
  m_derniereAction->setWordWrap(true);
  m_image2->setObjectName(QStringLiteral("Image2"));
  // Names and texts come from other workstations' rows: never read as markup.
  for (QLabel* libelle : {m_nomUtilisateur, m_profil, m_ordinateur, m_derniereAction}) libelle->setTextFormat(Qt::PlainText);
  QFont gras = m_nomUtilisateur->font();
  gras.setBold(true);
  m_nomUtilisateur->setFont(gras);

  const std::array<const char*, 5> textes{"  Vous écrivez à : Tous", "Echanges", "Tout effacer", "", "Utilisateurs actifs"};
  for (int i = 0; i < 5; ++i) {
    m_label5[i] = new Cliquable(QString::fromUtf8(textes[i]), [this] { Label5_Click(); }, this);
    m_label5[i]->setObjectName(QStringLiteral("Label5_%1").arg(i));
  }
  m_label5[0]->setTextFormat(Qt::PlainText);
  // The label at index 3 has no text and goes into no layout; it keeps its place so that the
  // indices used by Label5(index) stay the same.
  m_label5[3]->hide();
  m_label5[0]->setFont(gras);
  m_label5[2]->setStyleSheet(QStringLiteral("color: rgb(51, 85, 170); text-decoration: underline;"));
  auto* valider = new Cliquable(QStringLiteral("➤"), [this] { ValiderSaisie_Click(); }, this);
  valider->setObjectName(QStringLiteral("ValiderSaisie"));
  valider->setToolTip(QStringLiteral("Envoyer"));
  valider->setStyleSheet(QStringLiteral("font-size: 18px; color: rgb(51, 85, 170);"));

  auto* entete = new QHBoxLayout;
  entete->addWidget(m_label5[1]);
  entete->addStretch();
  entete->addWidget(m_label5[2]);
  auto* saisie = new QHBoxLayout;
  saisie->addWidget(m_message, 1);
  saisie->addWidget(valider);
  auto* echanges = new QVBoxLayout;
  echanges->addLayout(entete);
  echanges->addWidget(m_log, 1);
  echanges->addWidget(m_label5[0]);
  echanges->addLayout(saisie);
  auto* fiche = new QGridLayout;
  fiche->addWidget(m_image2, 0, 0, 2, 1, Qt::AlignTop);
  fiche->addWidget(m_nomUtilisateur, 0, 1);
  fiche->addWidget(m_profil, 1, 1);
  fiche->addWidget(m_ordinateur, 2, 0, 1, 2);
  fiche->addWidget(m_derniereAction, 3, 0, 1, 2);
  fiche->setColumnStretch(1, 1);
  auto* utilisateurs = new QVBoxLayout;
  utilisateurs->addWidget(m_label5[4]);
  utilisateurs->addWidget(m_utilisateurs, 1);
  utilisateurs->addLayout(fiche);
  auto* disposition = new QHBoxLayout(this);
  disposition->addLayout(echanges, 3);
  disposition->addLayout(utilisateurs, 2);
  resize(Twips::VersPixels(9000), Twips::VersPixels(5200));
  TraduireForm(this);

  connect(m_message, &QLineEdit::returnPressed, this, &FormTchat::ValiderSaisie_Click);
  connect(m_utilisateurs, &QListWidget::itemClicked, this, &FormTchat::ListeUtilisateurs_ItemClick);
  // The flash runs with the event loop: 32 frames of 20 ms, then white.
  m_eclair->setStartValue(0);
  // The animated value is a frame index, so it ends one below the count: with 32 frames it goes
  // from 0 to 31 in 640 ms, and is 15 halfway.
  m_eclair->setEndValue(EclairTchat::kImages - 1);
  m_eclair->setDuration(EclairTchat::kImages * EclairTchat::kDureeImageMs);
  connect(m_eclair, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& image) { Colorer(EclairTchat::Couleur(image.toInt())); });
  connect(m_eclair, &QVariantAnimation::finished, this, [this] { Colorer(Qt::white); });
  Colorer(Qt::white);

  // Sets the window inside the bottom right corner of the main window; without a main window the
  // default position stays.
  if (QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom)) {
    move(principale->x() + principale->width() - width() - Twips::VersPixels(500),
         principale->y() + principale->height() - height() - Twips::VersPixels(1000));
  }
  ChargerUtilisateursTchat();
  m_rafraichissement.setInterval(2000);
  connect(&m_rafraichissement, &QTimer::timeout, this, &FormTchat::Rafraichissement_Timer);
  m_rafraichissement.start();
  Rafraichissement_Timer();
}

void FormTchat::closeEvent(QCloseEvent* evenement) {
  m_rafraichissement.stop();
  m_eclair->stop();
  QWidget::closeEvent(evenement);
  // The unload waits for the event loop, so the window is not destroyed inside its own closeEvent.
  // With this as context, the call is dropped if the window is gone before then.
  if (Fenetres::Instance(NomsMail::FormTchat::Nom) == this)
    QTimer::singleShot(0, this, [] { Fenetres::Decharger(NomsMail::FormTchat::Nom); });
}

void FormTchat::Colorer(const QColor& couleur) {
  QPalette palette = m_log->palette();
  palette.setColor(QPalette::Base, couleur);
  m_log->setPalette(palette);
}

void FormTchat::ChargerUtilisateursTchat() {
  m_utilisateurs->clear();
  for (const InfosTchat::Destinataire& destinataire : InfosTchat::Destinataires())
    new QListWidgetItem(Icone(destinataire.icone), destinataire.nom, m_utilisateurs);
  // The first row is taken as the one for everybody, so Destinataires must give at least one entry
  // and put that one first.
  QListWidgetItem* tous = m_utilisateurs->item(0);
  tous->setFlags(tous->flags() | Qt::ItemIsUserCheckable);
  tous->setCheckState(Qt::Checked);
  m_utilisateurs->setCurrentItem(tous);
  m_image2->setPixmap(Icone(5).pixmap(32, 32));
  // setCurrentItem does not emit itemClicked, so the recipient has to be set here as well.
  m_tchat.DefinirDestinataire(Tchat::kTous);
}

void FormTchat::Afficher() {
  // replace edits its string in place, hence the copy. Setting the text returns the view to the
  // top, so the next line scrolls back to the end.
  m_log->setPlainText(QString(m_tchat.Log()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void FormTchat::Rafraichissement_Timer() {
  // With nothing new the log is left alone, which keeps the user's scroll position and selection.
  if (!m_tchat.Rafraichir()) return;
  Afficher();
  // start does nothing on a running animation; stopping first makes a change that arrives during a
  // flash restart it from frame 0.
  m_eclair->stop();
  m_eclair->start();
}

void FormTchat::EcrireLog(const QString& texte) {
  (void)m_tchat.EcrireLog(texte);
  Afficher();
}

void FormTchat::ValiderSaisie_Click() {
  const QString saisie = m_message->text();
  // The erase command is tested before anything is written, and returns early so that it does not
  // end up in the conversation as a message.
  if (Tchat::EstCommandeEffacer(saisie)) {
    m_tchat.Effacer();
    m_message->clear();
    Afficher();
    return;
  }
  QString texte = saisie;
  // Keeps a message on one line. The pair goes first: "a\r\nb" becomes "a b", while replacing "\n"
  // first would leave the "\r" behind.
  texte.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
  EcrireLog(texte);
  m_message->clear();
}

void FormTchat::Label5_Click() {
  // Erases as the typed command does, but leaves the message being typed in its field.
  m_tchat.Effacer();
  Afficher();
}

void FormTchat::ListeUtilisateurs_ItemClick(QListWidgetItem* item) {
  // A public slot can also be called directly, without a row.
  if (!item) return;
  const QString destinataire = item->text();
  m_tchat.DefinirDestinataire(destinataire);
  m_label5[0]->setText(QStringLiteral("  Vous écrivez à : ") + destinataire);
  m_nomUtilisateur->setText(destinataire);
  if (destinataire == Tchat::kTous) {
    m_profil->clear();
    m_derniereAction->clear();
    m_ordinateur->clear();
  } else {
    const InfosTchat::Profil profil = InfosTchat::LireProfil(destinataire);
    if (profil.profil) m_profil->setText(*profil.profil);
    if (profil.ordinateur) m_ordinateur->setText(*profil.ordinateur);
    if (profil.derniereAction) m_derniereAction->setText(*profil.derniereAction);
  }
  // The list draws its icons at 24 pixels, but they are made at 32, so the card gets the full-size
  // drawing of the same figure.
  m_image2->setPixmap(item->icon().pixmap(32, 32));
  m_message->setFocus();
}
