// What a page of the wizard says and offers, for the front ends that show it.
#pragma once

#include <setup/agentdlg.hxx>

#include <string>
#include <vector>

struct AgentPage {
  struct Choice {
    const char* label;
    AgentAnswer answer;
  };

  std::string heading;  // the model's name
  std::string title;    // the product's name
  std::string text;     // the whole page as one line of text
  // Pages that install somewhere show the destination in a field the person may change;
  // `prompt` is then the text that stands above it.
  bool destination = false;
  std::string prompt;
  std::vector<Choice> choices;  // the first is the default

  // The choice that cancels; null when the page offers none (a page that only tells).
  const Choice* CancelChoice() const;
};

AgentPage DescribeAgentPage(const SetupAgentDialog& dialog);
