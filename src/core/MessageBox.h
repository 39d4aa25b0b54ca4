#pragma once
// The program's message box: every message, warning and question goes
// through AfficherMessage, which hands it to one replaceable answerer. The
// program installs the real box; tests install a scripted answerer.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

// Answers of the box, numbered as the classic message box did.
namespace Reponse {
constexpr int Aucune = 0;  // closed without an answer-giving button
constexpr int Ok = 1;
constexpr int Annuler = 2;
constexpr int Oui = 6;
constexpr int Non = 7;
}  // namespace Reponse

class Repondeur {
 public:
  virtual ~Repondeur() = default;
  // texte as the caller gave it; the box shows Traduire(texte).
  virtual int Repondre(const QString& texte, int style) = 0;
};

// Shows texte (lines separated by CR LF) with the buttons of style (0 "Ok";
// 1 OK and Cancel; 2 Cancel; 3 Oui, Non, Annuler; 4 Oui and Non; 6 Oui;
// 7 Non) and returns the answer. Before asking, shows the main window when
// it is not loaded, hides the splash and unloads the dimming backdrop. The
// same in the background instance: callers that must not wait there test
// the command line themselves.
int AfficherMessage(const QString& texte, int style = 0);

// Whether a box is waiting for its answer: the handler that asked is still
// inside AfficherMessage, and its screen must outlive the question.
bool QuestionEnAttente();
// Runs action once no box waits any more (at once when none does). The
// registry defers there the deletion of a screen unloaded while one of its
// handlers waits for an answer.
void ApresLesQuestions(std::function<void()> action);

// A handler that waits for an answer with the events going on (a box, the
// answer of a page's script) counts as a question while this lives: a screen
// unloaded meanwhile by a timer or a socket goes once the wait has ended,
// never under the handler still on the stack.
class AttenteOuverte {
 public:
  AttenteOuverte();
  ~AttenteOuverte();
  AttenteOuverte(const AttenteOuverte&) = delete;
  AttenteOuverte& operator=(const AttenteOuverte&) = delete;
};

// Installs the answerer (nullptr: none, every call answers 0 and is logged).
void DefinirRepondeur(std::shared_ptr<Repondeur> repondeur);

// Answerer of the tests: answers from a queue and records every question.
class RepondeurScripte : public Repondeur {
 public:
  struct Question {
    QString texte;
    int style;
    QString traduit;  // what the box would show
  };

  void Prevoir(int reponse) { m_reponses.append(reponse); }
  int Repondre(const QString& texte, int style) override;

  const QList<Question>& Questions() const { return m_questions; }
  QStringList Textes() const;
  // Installs a new scripted answerer and returns it.
  static std::shared_ptr<RepondeurScripte> Installer();

 private:
  QList<int> m_reponses;
  QList<Question> m_questions;
};
