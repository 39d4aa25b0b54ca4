/*
 * Builds the compaction dialog and repaints it from its ModeleCompacter, which holds the sizes,
 * dates, user list, bar width and end message. Form_Load opens the model, paints once and then
 * starts a one-second timer. The timer and the model's two progress signals all lead to
 * Timer1_Timer, which advances the model, repaints through Montrer and gives the end message when
 * the model reports that the work is over. Widgets are placed in twips and converted to pixels.
 */
#include "automation/FormCompacter.h"

#include "automation/NomsAutomation.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Ecrans.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/SuiviFerlune.h"
#include "core/Traduction.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Converts position and size from twips separately, so the layout can be written in the units of
// the design.
QRect Place(int gauche, int haut, int largeur, int hauteur) {
  return QRect(Twips::VersPixels(gauche), Twips::VersPixels(haut), Twips::VersPixels(largeur), Twips::VersPixels(hauteur));
}

}  // namespace

FormCompacter::FormCompacter(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Maintenance"));
  resize(Twips::VersPixels(6240), Twips::VersPixels(4800));
  // Texts and places are matched by index, so both arrays must keep the same order and five
  // entries. Montrer rewrites entry 3, the progress caption, by that index.
  const char16_t* textes[] = {u"Compactage / Optimisation de la base de données", u"Taille actuelle :", u"Denière modification :",
                              u"Progression", u"Utilisateurs actuels :"};
  const QRect places[] = {Place(240, 120, 5715, 300), Place(240, 840, 2340, 255), Place(240, 1140, 2340, 255),
                          Place(240, 3720, 5715, 255), Place(240, 1500, 5715, 255)};
  for (int i = 0; i < 5; ++i) {
    m_labels[i] = new QLabel(QString::fromUtf16(textes[i]), this);
    m_labels[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    m_labels[i]->setGeometry(places[i]);
  }
  QFont titre = m_labels[0]->font();
  titre.setBold(true);
  m_labels[0]->setFont(titre);
  m_baseActuelle = new QLabel(this);
  m_baseActuelle->setGeometry(Place(240, 480, 5715, 255));
  m_taille = new QLabel(this);
  m_taille->setGeometry(Place(2640, 840, 3000, 255));
  m_dateModif = new QLabel(this);
  m_dateModif->setGeometry(Place(2640, 1140, 3000, 255));
  m_liste = new QListWidget(this);
  m_liste->setGeometry(Place(240, 1800, 5715, 1800));
  m_cadre = new QLabel(this);
  m_cadre->setFrameShape(QFrame::Box);
  m_cadre->setGeometry(Place(240, 4000, ModeleCompacter::kLargeurCadre, 240));
  // The bar gets no geometry here: Montrer lays it over the frame at each repaint.
  m_barre = new QLabel(this);
  m_barre->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #8fdc8f, stop:1 #2e8b2e);"));
  m_compacter = new QPushButton(QStringLiteral("Compacter"), this);
  m_fermer = new QPushButton(QStringLiteral("Fermer"), this);
  m_deconnecter = new QPushButton(QStringLiteral("Se déconnecter"), this);
  m_compacter->setGeometry(Place(240, 4320, 1800, 360));
  m_fermer->setGeometry(Place(2160, 4320, 1800, 360));
  m_deconnecter->setGeometry(Place(4080, 4320, 1875, 360));
  m_minuterie = new QTimer(this);
  m_minuterie->setInterval(1000);
  connect(m_compacter, &QPushButton::clicked, this, &FormCompacter::BoutonDNL1_Click);
  connect(m_fermer, &QPushButton::clicked, this, &FormCompacter::BoutonDNL2_Click);
  connect(m_deconnecter, &QPushButton::clicked, this, &FormCompacter::BoutonDNL3_Click);
  connect(m_minuterie, &QTimer::timeout, this, &FormCompacter::Timer1_Timer);
  // The program's progress and its end are shown as they come, not only
  // at the next second.
  connect(m_modele.Suivi(), &SuiviFerlune::Avance, this, &FormCompacter::Timer1_Timer);
  connect(m_modele.Suivi(), &SuiviFerlune::Termine, this, &FormCompacter::Timer1_Timer);
}

void FormCompacter::Form_Load() {
  if (QWidget* principale = Fenetres::Instance(Ecrans::Principale::Nom)) {
    const QRect p = principale->geometry();
    move(p.x() + p.width() / 2 - width() / 2, p.y() + p.height() / 2 - height() / 2);
  }
  TraduireForm(this);
  show();
  raise();
  // Ouvrir comes before the path label and Montrer, which both read what the model then holds.
  m_modele.Ouvrir(Principale::Chemin, Chemins::FichierTemporaire(QStringLiteral("s.mdb")));
  // A long path keeps its end, the file's name, in view.
  m_baseActuelle->setText(m_baseActuelle->fontMetrics().elidedText(m_modele.base, Qt::ElideMiddle, m_baseActuelle->width()));
  // The label may be shortened to its width, so the tip carries the whole path.
  m_baseActuelle->setToolTip(m_modele.base);
  Montrer();
  m_minuterie->start();
}

void FormCompacter::Montrer() {
  m_taille->setText(m_modele.taille);
  m_dateModif->setText(m_modele.dateModif);
  m_liste->clear();
  m_liste->addItems(m_modele.utilisateurs);
  // During the work the phase under way takes the caption's word, with
  // its dots.
  const qsizetype mot = QStringLiteral("Progression").size();
  // The phase replaces only the word "Progression" and keeps what follows it: with a phase
  // "Copie", "Progression..." becomes "Copie...". Without work under way, without a phase, or with
  // another text, the model's caption is shown unchanged.
  m_labels[3]->setText(m_modele.EnCours() && !m_modele.Suivi()->Phase().isEmpty() && m_modele.progression.startsWith(u"Progression")
                           ? m_modele.Suivi()->Phase() + m_modele.progression.mid(mot)
                           : m_modele.progression);
  const QRect cadre = m_cadre->geometry();
  // Only the width comes from the model, in twips; position and height follow the frame. A width
  // of kLargeurCadre therefore fills the frame exactly.
  m_barre->setGeometry(cadre.x(), cadre.y(), Twips::VersPixels(m_modele.largeurBarre), cadre.height());
  m_barre->raise();
  for (QPushButton* bouton : {m_compacter, m_fermer, m_deconnecter}) bouton->setVisible(m_modele.boutonsVisibles);
}

// A refused start shows the model's message; Montrer follows in both cases so that buttons and
// caption match the model's state.
void FormCompacter::BoutonDNL1_Click() {
  QString message;
  if (!m_modele.Compacter(ModeleCompacter::Programme(), &message)) AfficherMessage(message, 0);
  Montrer();
}

void FormCompacter::BoutonDNL2_Click() { Fenetres::Decharger(NomsAutomation::FormCompacter::Nom); }

void FormCompacter::BoutonDNL3_Click() { FermerBase(); }

void FormCompacter::Timer1_Timer() {
  // Montrer runs between Tic and the message, so the dialog behind the message already shows the
  // final state.
  const bool termine = m_modele.Tic();
  Montrer();
  // What happened, said once: a failure is never shown as a success.
  if (termine) AfficherMessage(m_modele.fin, 0);
}
