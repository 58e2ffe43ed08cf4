#pragma once

// The chances a stage's random floors are drawn with, each between 0 and 1. A stage starts with its own;
// a special-rate record replaces all twelve from its trigger floor on.
struct StageRates {
    // The chance that a column of a random floor holds a cloud.
    float cloudRateByFloor = 0;
    float colorCloudRate = 0;
    float wallRate = 0;
    float moveCloudRate = 0;
    float springCloudRate = 0;
    // Read and copied, but no floor uses it.
    float thunderCloudRate = 0;
    float vFanRate = 0;
    // Of the vertical fans, the share that blows up.
    float vFanUpRate = 0;
    float hFanRate = 0;
    // Of the side fans, the share that blows right.
    float hFanRightRate = 0;
    float jellyRate = 0;
    float balloonRate = 0;
};
