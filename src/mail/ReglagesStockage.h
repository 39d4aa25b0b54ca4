#pragma once
// The settings the message store reads for each message: the user's and the
// firm's addresses (known senders), the mailbox owner and the user. A store
// that runs on a thread of its own reads the copy it was given when it
// started, never the settings the window may be saving meanwhile.

#include <QString>

struct ReglagesStockage {
  QString monEmail;
  QString emailSociete;
  QString codeUtilisateur;
  QString utilisateur;

  // The settings as they are now; on the window's thread.
  static ReglagesStockage DesParametres();
};

// The copy of this thread (ReglagesDuFil), else the settings as they are now.
ReglagesStockage ReglagesStockageEnCours();

// While an object of this class lives on a thread, the store there reads
// these settings.
class ReglagesDuFil {
 public:
  explicit ReglagesDuFil(const ReglagesStockage& reglages);
  ~ReglagesDuFil();
  ReglagesDuFil(const ReglagesDuFil&) = delete;
  ReglagesDuFil& operator=(const ReglagesDuFil&) = delete;

 private:
  const ReglagesStockage* m_precedents;
  ReglagesStockage m_reglages;
};
