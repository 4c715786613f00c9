#pragma once

int RunSoundInfo(int argc, char** argv);
