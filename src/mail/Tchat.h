#pragma once
// The conversation of the chat window, kept in the shared file Kestrin.dat
// beside the database, which every workstation rewrites and re-reads and the
// bottom bars append feed lines to. A write of this window is its transcript
// on one line, entries separated by "§"; before rewriting the file it reads
// it again and keeps what others wrote there since (older workstations still
// rewrite it from their own view alone). Plain logic; the window shows it.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Tchat {
 public:
  // chemin: the shared file.
  explicit Tchat(QString chemin);

  static inline const QString kTous = QStringLiteral("Tous");
  // The words that clear the conversation, typed exactly so.
  static bool EstCommandeEffacer(const QString& saisie);
  // Prefix of an entry that could not be written to the shared file.
  static inline const QString kNonTransmis = QStringLiteral("(non transmis) ");

  // The visible conversation, lines separated by CR LF.
  const QString& Log() const { return m_log; }
  const QString& Destinataire() const { return m_destinataire; }
  void DefinirDestinataire(const QString& destinataire) { m_destinataire = destinataire; }

  // Reads the file again when its date changed since this window last read
  // or wrote it; true when the conversation was read (the window flashes).
  bool Rafraichir();
  // Adds one entry of the current user for the recipient. False when the
  // file could not be rewritten: the entry then stays in Log, marked.
  bool EcrireLog(const QString& texte);
  // Deletes the file (when present) and empties the conversation.
  void Effacer();

  // The last `longueur` characters, then up to the first line break when one
  // starts within the first 49 characters.
  static QString Couper(const QString& texte, int longueur);
  static QString SansDoublesSauts(QString texte);
  // The lines of a conversation meant for the user: the others' addressed
  // lines are left out.
  static QStringList LignesVisibles(const QString& texte, const QString& utilisateur);

 private:
  QString m_chemin;
  QString m_log;
  QString m_destinataire = kTous;
  QDateTime m_vu;
};

namespace InfosTchat {

// A recipient of the list and its icon: 5 "Tous", 2 a woman's first name, 1
// anybody else.
struct Destinataire {
  QString nom;
  int icone = 1;
};
// "Tous", then the users of the fast-mode list or of the events of the last
// 60 days (future ones included); the current user when there are none.
QList<Destinataire> Destinataires();

// What the window shows of the chosen user; a step that fails leaves its
// fields empty (nothing to change).
struct Profil {
  std::optional<QString> profil;
  std::optional<QString> ordinateur;
  std::optional<QString> derniereAction;
};
Profil LireProfil(const QString& utilisateur);

}  // namespace InfosTchat

namespace EclairTchat {

// The flash of a conversation that changed: 32 frames of 20 ms.
inline constexpr int kImages = 32;
inline constexpr int kDureeImageMs = 20;
// The colour of frame n (0 to 31): blue i from 255 down to 105 by 10, then
// from 100 up to 250; red 255; green 125 + i / 2 with the sum rounded half
// to even (255 gives 252).
QColor Couleur(int image);

}  // namespace EclairTchat
