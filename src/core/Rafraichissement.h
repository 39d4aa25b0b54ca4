#pragma once
// How a view refreshes itself when the notifier tells it of a change. A view
// asks for its refresh (Demander); the refreshes asked for run once the
// current command is over (on the next turn of the event loop), each once
// however many changes asked for it, in the order of the views' ranks. A
// refresh asked for while refreshes run is run after them, never inside one.

#include <QList>
#include <functional>

// The order in which the views refresh after a change.
enum class RangVue {
  Suivi = 1,    // the follow-up of the company screen
  Fiche,        // the company card
  Agenda,       // the agenda panel
  Calendrier,   // the calendar
  Arbre,        // the company tree's marks
  Finance,      // the finance screens
  Affaires,     // the business follow-up
};

class Rafraichissement {
 public:
  Rafraichissement(RangVue rang, std::function<void()> faire);
  ~Rafraichissement();
  Rafraichissement(const Rafraichissement&) = delete;
  Rafraichissement& operator=(const Rafraichissement&) = delete;

  // One refresh after the current command.
  void Demander();
  bool EstDemande() const { return m_demande; }
  RangVue Rang() const { return m_rang; }

  // Runs the refreshes asked for now, in rank order (a command that needs
  // the views current before it goes on; tests). Nothing while they run.
  static void Executer();

 private:
  friend struct FileRafraichissements;
  RangVue m_rang;
  std::function<void()> m_faire;
  bool m_demande = false;
};
